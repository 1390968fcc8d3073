// The labels' text boxes as the program lays them out, the same on every platform and at every density: for each
// label and each text it shows, the label's size and how many characters each of its lines holds. Written down for
// the tests on their own, apart from the program's layout of them, so that a backend whose measuring strays from
// the faces' design metrics, or breaks a line after another word, fails against the same table as the others.
//
// Measured in the layouts' faces as the tests' systems have them: Liberation Serif and Liberation Sans, the metric
// twins of Times New Roman and of Arial and MS Sans Serif, by their design advances, unhinted and unkerned.
#pragma once

#include "forms/Geometry.h"
#include "tests/DesignedQuestionnaire.h"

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

// The rows of the labels' own captions, the verdicts and the scores; the questions' and the remarks' rows are made
// from DesignedQuestionnaire.h, where their lines stand beside their texts.
inline const std::vector<TTextBoxRow> TextBoxesOfCaptionsVerdictsAndScores{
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

inline std::vector<int> LinesOf(const TLines& Lines)
{
    std::vector<int> Counts;
    for (const std::int32_t Count : Lines)
        if (Count != 0)
            Counts.push_back(Count);
    return Counts;
}

inline const std::vector<TTextBoxRow> TextBoxes = [] {
    std::vector<TTextBoxRow> Rows = TextBoxesOfCaptionsVerdictsAndScores;
    for (std::size_t Index = 0; Index < Questions.size(); ++Index)
        Rows.push_back({"Form1.Label1",
                        TSource::Question,
                        static_cast<std::int32_t>(Index),
                        {497, 105},
                        LinesOf(Questions.at(Index).Lines)});
    for (std::size_t Index = 0; Index < Bonuses.size(); ++Index)
        Rows.push_back({"Form5.Label2",
                        TSource::Remark,
                        static_cast<std::int32_t>(Index),
                        {372, 58},
                        LinesOf(Bonuses.at(Index).Lines)});
    return Rows;
}();

} // namespace Designed
