// Places and sizes in a window, in pixels at the layouts' density: plain values, the same on every platform.
#pragma once

// A point, as a layout or a window system gives it.
struct TPoint {
    int X = 0;
    int Y = 0;

    bool operator==(const TPoint&) const = default;
};

// A size, width and height.
struct TSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const TSize&) const = default;
};

// A rectangle by its edges: Left and Top are inside it, Right and Bottom just outside, as Windows counts them.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const noexcept { return Right - Left; }
    constexpr int Height() const noexcept { return Bottom - Top; }
    constexpr TPoint TopLeft() const noexcept { return {Left, Top}; }
    constexpr TSize Size() const noexcept { return {Width(), Height()}; }

    bool operator==(const TRect&) const = default;
};

// The rectangle of that place and size.
constexpr TRect Bounds(int Left, int Top, int Width, int Height)
{
    return {Left, Top, Left + Width, Top + Height};
}

// Where a window whose outer rectangle, frame included, is Outer goes so that it lies on the screen's work area
// Work: where it is, if it lies inside; otherwise moved left and up just as far as it runs past Work's right and
// bottom edges, but not so far that it goes past Work's left and top edges, so that its title bar stays within
// reach. A window placed past the left or top edge already was placed there on purpose, and is not moved back. A
// stored place that was designed for a screen of other pixels (a layout of 96 dpi on a display of 150 percent) is
// thus kept as near as the screen allows.
constexpr TPoint PlacedInside(const TRect& Outer, const TRect& Work)
{
    int Left = Outer.Left;
    int Top = Outer.Top;
    if (Left + Outer.Width() > Work.Right)
        Left = Work.Right - Outer.Width();
    if (Top + Outer.Height() > Work.Bottom)
        Top = Work.Bottom - Outer.Height();
    if (Left < Work.Left && Outer.Left >= Work.Left)
        Left = Work.Left;
    if (Top < Work.Top && Outer.Top >= Work.Top)
        Top = Work.Top;
    return {Left, Top};
}
