"""Screenshots as pixels, read and resampled with ImageMagick, for checks at known points."""

import subprocess


class Image:
    """An 8-bit RGB picture held in memory."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def read(cls, path, *operations):
        """Reads a picture file, after ImageMagick operations such as ("-crop", "10x10+0+0")."""
        ppm = subprocess.run(["convert", path, *operations, "+repage", "-depth", "8", "ppm:-"],
                             capture_output=True, check=True, timeout=60).stdout
        # A binary PPM: "P6", width, height, maximum value, each followed by one white-space byte.
        fields, at = [], 0
        while len(fields) < 4:
            while ppm[at:at + 1].isspace():
                at += 1
            start = at
            while not ppm[at:at + 1].isspace():
                at += 1
            fields.append(ppm[start:at])
        magic, width, height, _ = fields
        if magic != b"P6":
            raise ValueError(f"{path}: not a colour picture")
        width, height = int(width), int(height)
        return cls(width, height, ppm[at + 1:at + 1 + width * height * 3])

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def mean_difference(self, other):
        """The mean absolute difference of all channels, 0 to 255."""
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError(f"{self.width}x{self.height} against {other.width}x{other.height}")
        return sum(abs(a - b) for a, b in zip(self.data, other.data)) / len(self.data)

    def share_differing(self, other, tolerance):
        """The share of pixels in which a channel differs by more than tolerance."""
        differing = 0
        for at in range(0, len(self.data), 3):
            if any(abs(self.data[at + c] - other.data[at + c]) > tolerance for c in range(3)):
                differing += 1
        return differing / (self.width * self.height)

    def crop(self, left, top, width, height):
        rows = [self.data[((top + y) * self.width + left) * 3:((top + y) * self.width + left + width) * 3]
                for y in range(height)]
        return Image(width, height, b"".join(rows))

    def most_common_colour(self):
        counts = {}
        for at in range(0, len(self.data), 3):
            colour = self.data[at:at + 3]
            counts[colour] = counts.get(colour, 0) + 1
        return tuple(max(counts, key=counts.get))

    def ink_extents(self, background, threshold=150):
        """For each row, the left-most and right-most x of the pixels that stand out from the background
        (text on a label), or None for a row without any."""
        extents = []
        for y in range(self.height):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            inked = [x for x in range(self.width)
                     if sum(abs(row[x * 3 + c] - background[c]) for c in range(3)) > threshold]
            extents.append((inked[0], inked[-1]) if inked else None)
        return extents
