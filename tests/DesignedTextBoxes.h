// The labels' text boxes as the program lays them out, the same on every platform and at every density: for each
// label and each text it shows, the label's size and how many characters each of its lines holds. Written down for
// the tests on their own, apart from the program's layout of them, so that a backend whose measuring strays from
// the faces' design metrics, or breaks a line after another word, fails against the same table as the others.
//
// Measured in the layouts' faces as the tests' systems have them: Liberation Serif and Liberation Sans, the metric
// twins of Times New Roman and of Arial and MS Sans Serif, by their design advances, unhinted and unkerned.
#pragma once

#include "forms/Geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Designed {

// Where a label's text comes from: the caption its layout gives, a question, a bonus remark, the verdict for a
// score or the score itself, by the index into DesignedQuestionnaire.h's tables or the score.
enum class TSource { Layout, Question, Remark, Verdict, Score };

struct TTextBoxRow {
    std::string_view Label; // "Form4.Label3"
    TSource Source;
    std::int32_t Index;
    // The label's size in the layouts' pixels: its text's for an auto-sized label, its designed one otherwise.
    TSize Size;
    // The characters of each line, top to bottom, without the spaces at the breaks.
    std::vector<int> Lines;
};

// How far an auto-sized label may be from the size its layout designed, in the layouts' pixels. A one-line label
// showing its designed caption is spaced to its designed width, half a pixel short of it, which rounds up to it:
// one pixel either way. Its height is a whole cell of the face, its ascent and descent each rounded up, where the
// designer's Times New Roman had the cells that its hinting gave each size: 22 for 19 pixels against 21, 31, 42
// and 13 as designed, so one pixel either way. A wrapped label stays within its designed width; its height is its
// lines' (the intro breaks into five lines of Liberation Serif's advances where it was designed with four).
inline constexpr int WidthTolerance = 1;
inline constexpr int HeightTolerance = 1;

inline const std::vector<TTextBoxRow> TextBoxes{
    {"Form1.Label1", TSource::Layout, 0, {497, 105}, {6}},
    {"Form1.Label3", TSource::Layout, 0, {482, 165}, {41, 34, 37, 33, 18}},
    {"Form2.Label1", TSource::Layout, 0, {303, 114}, {43, 36, 46, 32, 40, 29}},
    {"Form3.Label1", TSource::Layout, 0, {315, 114}, {46, 43, 45, 42, 43, 12}},
    {"Form3.Label2", TSource::Layout, 0, {62, 13}, {13}},
    {"Form3.Label3", TSource::Layout, 0, {318, 13}, {66}},
    {"Form4.Label1", TSource::Layout, 0, {135, 31}, {12}},
    {"Form4.Label2", TSource::Layout, 0, {356, 66}, {8}},
    {"Form4.Label3", TSource::Layout, 0, {177, 22}, {25}},
    {"Form4.Label4", TSource::Layout, 0, {50, 22}, {6}},
    {"Form4.Label5", TSource::Layout, 0, {39, 22}, {5}},
    {"Form5.Label1", TSource::Layout, 0, {162, 42}, {8}},
    {"Form5.Label2", TSource::Layout, 0, {372, 58}, {6}},
    {"Form1.Label1", TSource::Question, 0, {497, 105}, {44}},
    {"Form1.Label1", TSource::Question, 1, {497, 105}, {40, 29}},
    {"Form1.Label1", TSource::Question, 2, {497, 105}, {46, 23}},
    {"Form1.Label1", TSource::Question, 3, {497, 105}, {43, 39}},
    {"Form1.Label1", TSource::Question, 4, {497, 105}, {27}},
    {"Form1.Label1", TSource::Question, 5, {497, 105}, {18}},
    {"Form1.Label1", TSource::Question, 6, {497, 105}, {34, 30}},
    {"Form1.Label1", TSource::Question, 7, {497, 105}, {39, 10}},
    {"Form1.Label1", TSource::Question, 8, {497, 105}, {38}},
    {"Form1.Label1", TSource::Question, 9, {497, 105}, {46, 28}},
    {"Form1.Label1", TSource::Question, 10, {497, 105}, {46, 7}},
    {"Form1.Label1", TSource::Question, 11, {497, 105}, {38}},
    {"Form1.Label1", TSource::Question, 12, {497, 105}, {47}},
    {"Form1.Label1", TSource::Question, 13, {497, 105}, {41, 11}},
    {"Form1.Label1", TSource::Question, 14, {497, 105}, {42, 34}},
    {"Form1.Label1", TSource::Question, 15, {497, 105}, {41, 10}},
    {"Form1.Label1", TSource::Question, 16, {497, 105}, {32}},
    {"Form1.Label1", TSource::Question, 17, {497, 105}, {42}},
    {"Form1.Label1", TSource::Question, 18, {497, 105}, {27}},
    {"Form1.Label1", TSource::Question, 19, {497, 105}, {25}},
    {"Form1.Label1", TSource::Question, 20, {497, 105}, {24}},
    {"Form1.Label1", TSource::Question, 21, {497, 105}, {37}},
    {"Form1.Label1", TSource::Question, 22, {497, 105}, {36}},
    {"Form1.Label1", TSource::Question, 23, {497, 105}, {23}},
    {"Form1.Label1", TSource::Question, 24, {497, 105}, {30}},
    {"Form1.Label1", TSource::Question, 25, {497, 105}, {41, 19}},
    {"Form1.Label1", TSource::Question, 26, {497, 105}, {27}},
    {"Form1.Label1", TSource::Question, 27, {497, 105}, {36, 12}},
    {"Form1.Label1", TSource::Question, 28, {497, 105}, {46, 35, 20}},
    {"Form1.Label1", TSource::Question, 29, {497, 105}, {42, 32}},
    {"Form1.Label1", TSource::Question, 30, {497, 105}, {36}},
    {"Form1.Label1", TSource::Question, 31, {497, 105}, {33}},
    {"Form1.Label1", TSource::Question, 32, {497, 105}, {34}},
    {"Form1.Label1", TSource::Question, 33, {497, 105}, {46, 26}},
    {"Form1.Label1", TSource::Question, 34, {497, 105}, {43, 11}},
    {"Form1.Label1", TSource::Question, 35, {497, 105}, {41, 25}},
    {"Form1.Label1", TSource::Question, 36, {497, 105}, {41}},
    {"Form1.Label1", TSource::Question, 37, {497, 105}, {42, 8}},
    {"Form1.Label1", TSource::Question, 38, {497, 105}, {33, 14}},
    {"Form1.Label1", TSource::Question, 39, {497, 105}, {40, 34}},
    {"Form1.Label1", TSource::Question, 40, {497, 105}, {47, 12}},
    {"Form1.Label1", TSource::Question, 41, {497, 105}, {38}},
    {"Form1.Label1", TSource::Question, 42, {497, 105}, {44}},
    {"Form1.Label1", TSource::Question, 43, {497, 105}, {45, 19}},
    {"Form1.Label1", TSource::Question, 44, {497, 105}, {40, 45}},
    {"Form1.Label1", TSource::Question, 45, {497, 105}, {36}},
    {"Form1.Label1", TSource::Question, 46, {497, 105}, {36, 36}},
    {"Form1.Label1", TSource::Question, 47, {497, 105}, {46, 25}},
    {"Form1.Label1", TSource::Question, 48, {497, 105}, {40, 37}},
    {"Form1.Label1", TSource::Question, 49, {497, 105}, {44, 22}},
    {"Form1.Label1", TSource::Question, 50, {497, 105}, {38}},
    {"Form1.Label1", TSource::Question, 51, {497, 105}, {45, 28}},
    {"Form1.Label1", TSource::Question, 52, {497, 105}, {40, 26}},
    {"Form1.Label1", TSource::Question, 53, {497, 105}, {34}},
    {"Form5.Label2", TSource::Remark, 0, {372, 58}, {33, 5}},
    {"Form5.Label2", TSource::Remark, 1, {372, 58}, {20}},
    {"Form5.Label2", TSource::Remark, 2, {372, 58}, {30}},
    {"Form5.Label2", TSource::Remark, 3, {372, 58}, {19}},
    {"Form5.Label2", TSource::Remark, 4, {372, 58}, {18}},
    {"Form5.Label2", TSource::Remark, 5, {372, 58}, {23}},
    {"Form5.Label2", TSource::Remark, 6, {372, 58}, {23}},
    {"Form5.Label2", TSource::Remark, 7, {372, 58}, {32, 13}},
    {"Form5.Label2", TSource::Remark, 8, {372, 58}, {35, 24}},
    {"Form5.Label2", TSource::Remark, 9, {372, 58}, {19}},
    {"Form4.Label2", TSource::Verdict, -10, {356, 66}, {38}},
    {"Form4.Label2", TSource::Verdict, 21, {356, 66}, {40, 26}},
    {"Form4.Label2", TSource::Verdict, 41, {356, 66}, {38, 22}},
    {"Form4.Label2", TSource::Verdict, 61, {356, 66}, {23}},
    {"Form4.Label2", TSource::Verdict, 101, {356, 66}, {37, 28}},
    {"Form4.Label2", TSource::Verdict, 131, {356, 66}, {36, 10}},
    {"Form4.Label2", TSource::Verdict, 161, {356, 66}, {41, 35}},
    {"Form4.Label2", TSource::Verdict, 201, {356, 66}, {33, 21}},
    {"Form4.Label4", TSource::Score, -10, {26, 22}, {3}},
    {"Form4.Label4", TSource::Score, 0, {10, 22}, {1}},
    {"Form4.Label4", TSource::Score, 7, {10, 22}, {1}},
    {"Form4.Label4", TSource::Score, 191, {29, 22}, {3}},
    {"Form4.Label4", TSource::Score, 400, {29, 22}, {3}},
};

} // namespace Designed
