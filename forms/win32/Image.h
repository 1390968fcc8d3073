// A picture in a window's client area, which the window paints under its child windows.
#pragma once

#include "forms/Graphics.h"

#include <windows.h>

#include <functional>

namespace Win32 {

class TFormWindow;

// The picture drawn at its own size (scaled with the window on a denser display, never to the control's size) from
// the control's top-left corner, clipped at the control's edges and at the client area's. Pixels of the picture
// with an alpha are blended over what lies under them. Not a window of its own: the window that it is part of
// paints it in WM_PAINT, in the order the controls were made, and children windows lie over it.
class TImageArea {
public:
    explicit TImageArea(TFormWindow& Form);
    ~TImageArea();
    TImageArea(const TImageArea&) = delete;
    TImageArea& operator=(const TImageArea&) = delete;

    void SetPicture(const TPicture& Picture);
    // In the layout's pixels at 96 dpi, in the client area.
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetVisible(bool Visible);
    bool Visible() const noexcept { return Visible_; }
    // Runs when the left button is released over the picture.
    std::function<void()> OnClick;

    // Paints the part of it that lies in Area (client coordinates of the window).
    void Paint(HDC Context, const RECT& Area) const;
    bool Contains(POINT ClientPoint) const;
    // Where it lies in the client area now.
    RECT Extent() const { return DeviceBounds(); }
    void Click() const
    {
        if (OnClick)
            OnClick();
    }

private:
    RECT DeviceBounds() const;
    void Repaint() const;

    TFormWindow& Form_;
    // The picture's own pixels, drawn from where they are; a picture with an alpha also as a bitmap of
    // premultiplied colours, which blending takes.
    TPicture Picture_;
    HBITMAP Bitmap_ = nullptr;
    int PictureWidth_ = 0;
    int PictureHeight_ = 0;
    bool HasAlpha_ = false;
    RECT Bounds_{};
    bool Visible_ = true;
};

} // namespace Win32
