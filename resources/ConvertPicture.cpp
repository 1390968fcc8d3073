// Build tool: writes a picture as an uncompressed 24-bit BMP. The program loads that at start-up in a fraction
// of the time that decompressing the PNG takes.
//
//   kvirbel_convert_picture IN.png OUT.bmp
#include <QImage>

#include <cstdio>

int main(int Argc, char** Argv)
{
    if (Argc != 3) {
        std::fprintf(stderr, "usage: kvirbel_convert_picture IN OUT.bmp\n");
        return 2;
    }
    const QImage Picture(QString::fromLocal8Bit(Argv[1]));
    if (Picture.isNull()) {
        std::fprintf(stderr, "kvirbel_convert_picture: cannot read %s\n", Argv[1]);
        return 1;
    }
    if (!Picture.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(Argv[2]), "BMP")) {
        std::fprintf(stderr, "kvirbel_convert_picture: cannot write %s\n", Argv[2]);
        return 1;
    }
    return 0;
}
