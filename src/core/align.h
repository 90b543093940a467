#pragma once
// Alignment flags of text and images in a rectangle: one horizontal and one vertical value added.

namespace orv
{

struct cAlign
{
    enum eAlign
    {
        e_None = 0,
        e_Left = 1,
        e_Center = 2,
        e_Right = 4,
        e_Top = 8,
        e_Middle = 16,
        e_Bottom = 32,
    };
};

} // namespace orv
