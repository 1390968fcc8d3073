// The labels' text on Qt: measured by the faces' design metrics and drawn glyph by glyph where the common text box
// puts each character.
#pragma once

#include "forms/Graphics.h"
#include "forms/TextBox.h"

class QPainter;

// Draws the lines of Box in Font, each character at its place, in the painter's pen colour; the box's origin is
// the painter's.
void DrawTextBox(QPainter& Painter, const TFont& Font, const TTextBox& Box);
