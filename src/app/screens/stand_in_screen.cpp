/*
 * Builds simple replacement windows in code, with the control names that the screen handlers look
 * up. A static table gives each known window its title and buttons. BuildStandInScreen finds the
 * entry by window name and then follows one of three layouts: the message box, the level chooser,
 * or a centred panel with a column of buttons. Small helpers create and style the individual
 * controls. Positions are in an 800 by 600 space with y growing upwards, so rows further down have
 * smaller y values.
 */
#include "app/screens/stand_in_screen.h"

#include <initializer_list>

#include "app/controls/highlight_ctrl.h"
#include "app/controls/level_list_ctrl.h"
#include "core/align.h"
#include "gui/ctrl.h"
#include "gui/frame_ctrl.h"
#include "gui/image_ctrl.h"
#include "gui/label_ctrl.h"
#include "gui/window.h"

namespace
{

// The sheets and font the bundled GUI files use; a missing texture only leaves a part undrawn.
const char* const c_Sheet = "gui_controls";
const char* const c_System = "gui_system";
const char* const c_Font = "font_system";

// The name is what the screen handlers compare clicks with, so it must match them exactly. The
// caption is only the text on the button.
struct cButtonSpec
{
    const char* name;
    const char* caption;
};

// An initializer_list refers to its elements without owning them. They last here because the table
// is initialised directly at namespace scope; an entry filled from a local list would be left
// dangling.
struct cStandIn
{
    const char* window;
    const char* title;
    std::initializer_list<cButtonSpec> buttons;
};

// The buttons are those each screen's function clicks for Escape (and the main menu's and the escape
// menu's others), so the keys keep working.
const cStandIn c_StandIns[] = {
    {"main", "Main menu",
     {{"btStart", "Start"},
      {"btProfile", "Profile"},
      {"btOptions", "Options"},
      {"btHighscores", "High scores"},
      {"btHelp", "Help"},
      {"btExit", "Exit"}}},
    {"escape", "Pause", {{"btResume", "Resume"}, {"btOptions", "Options"}, {"btEnd", "End level"}, {"btExit", "Exit"}}},
    {"start1", "Levels", {{"btBack", "Back"}, {"btPlay", "Play"}}},
    {"startN", "Levels", {{"btBack", "Back"}, {"btPlay", "Play"}}},
    {"options", "Options", {{"btBack", "Back"}}},
    {"highscores", "High scores", {{"btBack", "Back"}}},
    {"help", "Help", {{"btBack", "Back"}}},
    {"profile_select", "Players", {{"btOk", "Ok"}}},
    {"profile_add", "New player", {{"ok", "Ok"}, {"escape", "Back"}}},
    {"profile_rename", "Player", {{"ok", "Ok"}, {"escape", "Back"}}},
    {"statistics", "Statistics", {{"btOk", "Ok"}}},
    {"rpg", "Upgrades", {{"btDone", "Done"}}},
    {"messagebox", "", {{"ok", "ok"}, {"cancel", "cancel"}}},
};

// The result points into the static table and stays valid for the whole run. An unknown name gives
// null.
const cStandIn* FindStandIn(const orv::string& window)
{
    for (const cStandIn& s : c_StandIns)
        if (window == s.window) return &s;
    return nullptr;
}

// A rectangle of a 256-wide sheet of the given height in pixels from its top left, as texture
// coordinates (v upwards).
void SheetUV(orv::cCtrl& ctrl, float x, float y, float w, float h, float sheetHeight, int part)
{
    // The sheet is measured from the top but v from the bottom, hence the subtraction. For y 32
    // and h 32 in a sheet 256 high, v starts at 1 - 64/256 = 0.75 and spans 0.125.
    ctrl.SetUVPos(x / 256.0f, 1.0f - (y + h) / sheetHeight, part);
    ctrl.SetUVSize(w / 256.0f, h / sheetHeight, part);
}

void Panel(orv::cWindow* window, float x, float y, float w, float h)
{
    auto* panel = new orv::cFrameCtrl(window, "panel");
    panel->SetTexture(c_Sheet);
    SheetUV(*panel, 0, 0, 128, 128, 128, 0);
    panel->SetUVSize(24.0f / 256.0f, 24.0f / 128.0f, orv::cCtrl::e_frmBorder);
    panel->SetPos(x, y, 0);
    panel->SetSize(w, h, 0);
    // The border is as wide on the screen as in the texture, 24 each way, so the corners are not
    // stretched when the panel grows.
    panel->SetSize(24, 24, orv::cCtrl::e_frmBorder);
}

orv::cLabelCtrl* Label(orv::cWindow* window, const orv::string& name, const orv::string& text, float x, float y,
                       float w, int align)
{
    auto* label = new orv::cLabelSysCtrl(window, name);
    label->SetTexture(c_Font);
    label->SetFontPrt(c_Font);
    label->SetSizePrt(11, 16, 0);
    // Callers give the horizontal alignment only, and the vertical centring is added here.
    label->SetAlign(align + orv::cAlign::e_Middle);
    label->SetColor(0.9f, 0.95f, 1.0f);
    label->SetPos(x, y, 0);
    label->SetSize(w, 24, 0);
    label->SetText(text);
    return label;
}

void Button(orv::cWindow* window, const cButtonSpec& spec, float x, float y)
{
    auto* button = new cButtonHighlightCtrl(window, spec.name);
    // The sum addresses both faces in one call. Each face then gets its own part of the sheet: the
    // pushed one lies 32 pixels below the normal one.
    const int faces = orv::cCtrl::e_btnNormal + orv::cCtrl::e_btnPush;
    button->SetTexture(c_System, faces);
    SheetUV(*button, 96, 0, 64, 32, 256, orv::cCtrl::e_btnNormal);
    SheetUV(*button, 96, 32, 64, 32, 256, orv::cCtrl::e_btnPush);
    button->SetUVSize(8.0f / 256.0f, 8.0f / 256.0f, faces + orv::cCtrl::e_frmBorder);
    button->SetPos(x, y, 0);
    button->SetSize(200, 36, 0);
    button->SetSize(10, 10, orv::cCtrl::e_frmBorder);
    button->SetTexture(c_Font, orv::cCtrl::e_btnFont);
    button->SetFontPrt(c_Font);
    button->SetSizePrt(11, 15, 0);
    button->SetText(spec.caption);
}

// Returns the image so that the caller can narrow it to part of its texture, as the message box
// does for its veil.
orv::cImageCtrl* Image(orv::cWindow* window, const char* name, const char* texture, float x, float y, float w,
                       float h)
{
    auto* image = new orv::cImageCtrl(window, name);
    image->SetTexture(texture);
    image->SetPos(x, y, 0);
    image->SetSize(w, h, 0);
    return image;
}

// The box: a veil over the screen, a title, six text lines (the longest message has six) and its two
// buttons side by side.
void BuildMessageBox(orv::cWindow* window, const cStandIn& form)
{
    // A modal window keeps input from the windows behind it while the question is open.
    window->SetModal(true);
    // The dark inside of the list box, stretched.
    SheetUV(*Image(window, "veil", c_Sheet, 0, 0, 800, 600), 144, 16, 32, 32, 128, 0);
    Panel(window, 130, 150, 540, 300);
    Label(window, "title", "", 160, 400, 480, orv::cAlign::e_Left);
    // The lines are named "line0" to "line5" and go down from y 360 in steps of 26 to 230, which
    // stays above the buttons at 170.
    for (int i = 0; i < 6; ++i)
        Label(window, "line" + std::to_string(i), "", 160, 360.0f - static_cast<float>(i) * 26.0f, 480,
              orv::cAlign::e_Left);
    // Two buttons 200 wide, with starts 240 apart, cover 180 to 380 and 420 to 620, inside the
    // panel that ends at 670.
    float x = 180;
    for (const cButtonSpec& button : form.buttons)
    {
        Button(window, button, x, 170);
        x += 240;
    }
}

void ImageList(orv::cWindow* window, const char* name, float x, float y, float w, float h, float cell)
{
    auto* list = new cImageListCtrl(window, name);
    list->SetPos(x, y, 0);
    list->SetSize(w, h, 0);
    // The cells are square. In the chooser the cell size equals the width of the theme list and
    // the height of the level list, giving one column and one row.
    list->SetSize(cell, cell, orv::cCtrl::e_lstItems);
    list->SetFontTexture(c_Font, c_Font, 10, 14, 0);
    list->SetBlockTexture("ilist_block", 0, 0, 1, 1);
}

// The chooser with its two lists (the screen needs both), the menu's live preview and its buttons.
void BuildChooser(orv::cWindow* window, const cStandIn& form)
{
    Panel(window, 20, 20, 760, 560);
    Label(window, "title", form.title, 40, 530, 720, orv::cAlign::e_Center);
    ImageList(window, "ctrlThemes", 48, 188, 96, 320, 96);
    Image(window, "preview", "rt_menu", 180, 200, 520, 316);
    ImageList(window, "ctrlLevels", 100, 110, 600, 72, 72);
    // The two buttons start at 160 and 440, leaving 80 between them.
    float x = 160;
    for (const cButtonSpec& button : form.buttons)
    {
        Button(window, button, x, 44);
        x += 280;
    }
}

} // namespace

// Uses the same lookup as the builder, so a true answer means that BuildStandInScreen has a layout
// for this name.
bool HasStandInScreen(const orv::string& window)
{
    return FindStandIn(window) != nullptr;
}

// A null window or one without a table entry is left untouched.
void BuildStandInScreen(orv::cWindow* window)
{
    const cStandIn* form = window ? FindStandIn(window->GetName()) : nullptr;
    if (!form) return;
    window->SetActive(true);
    // These windows need controls that the plain column lacks, so they are handled first and
    // return.
    if (window->GetName() == "messagebox")
    {
        BuildMessageBox(window, *form);
        return;
    }
    if (window->GetName() == "start1" || window->GetName() == "startN")
    {
        BuildChooser(window, *form);
        return;
    }
    // The panel grows by 46 for each button and stays centred on y 300. One button gives a height
    // of 186 and a top of 393; the six of the main menu give 416 and 508.
    const float height = 140.0f + 46.0f * static_cast<float>(form->buttons.size());
    const float top = 300.0f + height * 0.5f;
    Panel(window, 220, top - height, 360, height);
    Label(window, "title", form->title, 240, top - 50, 320, orv::cAlign::e_Center);
    // The main menu names its player here; the screen keeps this text as the format.
    if (window->GetName() == "main") Label(window, "lbProfile", "%s", 240, top - 80, 320, orv::cAlign::e_Center);
    // Buttons are 36 high and 46 apart, which leaves a gap of 10. In the main menu they run from
    // 378 down to 148, and the panel ends at 92. The last button starts 56 above the lower edge
    // for any number of buttons.
    float y = top - 130;
    for (const cButtonSpec& button : form->buttons)
    {
        Button(window, button, 300, y);
        y -= 46;
    }
}
