#pragma once
// The profile screens: "profile_select" lists the players, makes one current and deletes one after
// a confirmation; "profile_add" makes a new player from a typed name and a difficulty;
// "profile_rename" names the first player at the first start. Names may repeat in letter case
// only through renaming, so the select screen acts on the player it chose, never on a name.
#include <vector>

#include "app/screens/base_wf.h"

namespace orv
{
class cEditCtrl;
class cListSysCtrl;
class cSliderCtrl;
} // namespace orv

class cPlayer;

// Sent by the application when the confirmation "delete=<index>" was answered with "ok".
constexpr unsigned c_msgDeletePlayer = 0x9001;

class cProfileSelectWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

private:
    void Fill(orv::cWindow* window);
    void AskDelete();
    void DeleteChosen(unsigned index);

    orv::cListSysCtrl* m_pList = nullptr;
    orv::cSliderCtrl* m_pSlider = nullptr;
    // The player the open confirmation asks about; null while none is asked about.
    cPlayer* m_pDeleting = nullptr;
};

// The name field, the three difficulty boxes and their radio group, shared by add and rename.
class cProfileNameWF : public cBaseWF
{
protected:
    // False (the screen then reports the missing controls) when a control is missing.
    bool FindControls(orv::cWindow* window);
    // Shows the user name in the field, keeps the radio group, turns Escape and Enter into clicks.
    void HandleCommon(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam);
    // The typed name without surrounding blanks.
    orv::string TypedName() const;
    // 0 easy, 1 medium, 2 hard ("hard" wins over "medium").
    int ChosenDifficulty(orv::cWindow* window) const;

    orv::cEditCtrl* m_pName = nullptr;
    unsigned m_Easy = 0, m_Medium = 0, m_Hard = 0;
    std::vector<unsigned> m_Group;
};

class cProfileAddWF : public cProfileNameWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;
};

class cProfileRenameWF : public cProfileNameWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;
};
