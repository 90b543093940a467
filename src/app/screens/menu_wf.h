#pragma once
// The screens that lead into and out of play: the main menu "main", the level chooser "start1" /
// "startN" with its live preview in the menu background, and the escape menu "escape" that holds a
// running level paused. Each follows the screen base's gate: a broken or closing screen only fades.
#include "app/screens/base_wf.h"

namespace orv
{
class cCtrl;
class cLabelCtrl;
class cSliderCtrl;
} // namespace orv

class cImageListCtrl;

// The control clicked: lparam is the index of a control of that name. A click from a missing
// control (id 0) therefore acts only when control 0 itself has the name.
bool IsClickFrom(orv::cWindow* window, unsigned lparam, const char* control);

class cMainWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

protected:
    orv::cLabelCtrl* m_pProfile = nullptr;
    // The label's text from the GUI file: one "%s" takes the player's name.
    orv::string m_Format;
};

// The main menu of this game: Enter and "btStart" lead to the first level or the level chooser.
class cMainKVWF : public cMainWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;
};

class cStartWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

    cImageListCtrl* m_pThemes = nullptr;
    cImageListCtrl* m_pLevels = nullptr;
    // Optional: the theme column's scroll bar (top = first theme) and the chosen theme's and
    // level's names.
    orv::cSliderCtrl* m_pThemeBar = nullptr;
    orv::cLabelCtrl* m_pChoice = nullptr;

private:
    void FillLevels(unsigned theme);
    void PreviewLevel(unsigned level);
    // The wanted level, or the last one before it that is not locked (level 0 when the list is empty).
    unsigned PlayableLevel(unsigned wanted) const;
    // The theme selected and scrolled into view, its levels listed.
    void ChooseTheme(unsigned theme);
    // The scroll bar follows the theme column however it scrolled (wheel, keys, selection).
    void FollowThemes();
    unsigned SelectedTheme() const;
    unsigned SelectedLevel() const;
};

class cEscapeWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;
};

// The escape menu of this game: "btResume" and "btEnd" act on the running level, and on nothing
// when no level runs.
class cEscapeKVWF : public cEscapeWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;
};
