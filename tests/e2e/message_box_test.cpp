// The message box's GUI file on the bundled data, read off the X screen: over the night-sky
// background a veiled screen, the panel with its title band, the game's emblem, six lines of text
// and the two buttons with their captions.
#include <png.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// With ORV_E2E_PICTURES naming a folder, the picture is kept there for a look.
void KeepPicture(const cScreenShot& shot, const std::string& name)
{
    const char* folder = std::getenv("ORV_E2E_PICTURES");
    if (!folder || !*folder) return;
    FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
    if (!file) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(shot.Width()), static_cast<png_uint_32>(shot.Height()), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<unsigned char> row(static_cast<size_t>(shot.Width()) * 3);
        for (int y = 0; y < shot.Height(); ++y)
        {
            for (int x = 0; x < shot.Width(); ++x)
            {
                const cPixel& p = shot.Pixels()[static_cast<size_t>(y * shot.Width() + x)];
                row[x * 3] = static_cast<unsigned char>(p.r);
                row[x * 3 + 1] = static_cast<unsigned char>(p.g);
                row[x * 3 + 2] = static_cast<unsigned char>(p.b);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

using cMessageBoxScreenTest = cProgramTest;

// The box as the application fills it: the congratulation's six lines, both buttons.
const char* const c_ShowBox = R"(
local plain = cClearWidget("boxback")
plain:SetColor(0.02, 0.03, 0.08)
theEngine:SetFocusWidget("boxback")
for _, name in ipairs({"loading", "main", "profile_rename"}) do theGUI:HideWindow(name) end

local back = cWindow(theGUI, nil)
back:SetName("background")
local sky = cImageCtrl(back, "sky")
sky:SetTexture("gui_console0")
sky:SetPos(0, 0, 0)
sky:SetSize(800, 600, 0)
theGUI:ShowWindow("background")

-- The application built the box from its GUI file.
local box = theGUI:GetWindow("messagebox")
local function set(name, text) box:GetControl(box:FindControl(name)):SetText(text) end
set("title", "Congratulations!")
local lines = {"You have cleared every level of the theme.", "The robots are beaten and the bricks",
               "lie in pieces.", "Your score enters the high-score table.", "Thank you for playing!",
               "Press Ok to go on."}
for i = 0, 5 do set("line" .. i, lines[i + 1]) end
set("ok", "Ok")
set("cancel", "Cancel")
luaToImageCtrl(box:GetControl(box:FindControl("image"))):SetTexture("icon_kv2")
theGUI:ShowWindow("messagebox")
print("box shown")
)";

TEST_F(cMessageBoxScreenTest, TheBoxLooksFinishedOverTheBackground)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData(c_ShowBox);
    WriteWindowedSettings();
    const pid_t pid = Start();
    ASSERT_TRUE(WaitForLog("box shown")) << Output() << Log();
    // The pointer in the corner, clear of the box.
    ASSERT_TRUE(MovePointerTo(780, 20));
    // The box's own fade-in and zoom take half a second; the sky behind it never stands still, so
    // the shot is taken once the panel's edge, title, emblem and buttons have all come in.
    auto steel = [](const cPixel& p) { return p.b > 150 && p.g > 120 && p.r > 100; };
    auto letter = [](const cPixel& p) { return p.r > 170 && p.g > 170 && p.b > 190; };
    auto badge = [](const cPixel& p) { return p.b > 120 && p.b > p.r + 60; };
    auto button = [](const cPixel& p) { return p.b > 100 && p.g > 50 && p.b > p.r + 50; };
    const cScreenShot shot = ShotWhen([&](const cScreenShot& s) {
        return s.Count(130, 200, 136, 400, steel) > 100 && s.Count(190, 412, 420, 438, letter) > 40 &&
               s.Count(160, 290, 232, 362, badge) > 1000 && s.Count(262, 175, 368, 205, button) > 800 &&
               s.Count(432, 175, 538, 205, button) > 800;
    });
    ASSERT_TRUE(shot.Valid()) << "the box did not come in";
    kill(pid, SIGTERM);
    Wait(pid);
    KeepPicture(shot, "messagebox.png");
    // Every GUI picture the loading script queues was there.
    EXPECT_EQ(WithoutMissingScreens(Log()).find("not found on disk"), std::string::npos) << Log();

    // Outside the panel the sky shows through the veil: dark, blue over red.
    const cPixel veiled = shot.At(40, 560);
    EXPECT_LT(veiled.r + veiled.g + veiled.b, 200) << veiled.r << "," << veiled.g << "," << veiled.b;
    EXPECT_GE(veiled.b, veiled.r);
    // The panel's steel edge along its left side, its dark inside.
    EXPECT_GT(shot.Count(130, 200, 136, 400, steel), 100);
    const cPixel inside = shot.At(400, 240);
    EXPECT_LT(inside.r, 80);
    EXPECT_GT(inside.b, inside.r);
    // Light letters in the title band and on each of the six lines, none between the lines' ends
    // and the panel's right edge.
    EXPECT_GT(shot.Count(190, 412, 420, 438, letter), 40);
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(shot.Count(256, 374 - i * 24, 420, 388 - i * 24, letter), 15) << "line " << i;
    EXPECT_EQ(shot.Count(650, 230, 660, 380, letter), 0);
    // The emblem left of the lines: its warm blue badge.
    EXPECT_GT(shot.Count(160, 290, 232, 362, badge), 1000);
    // Two buttons with captions, nothing between them.
    EXPECT_GT(shot.Count(262, 175, 368, 205, button), 800);
    EXPECT_GT(shot.Count(432, 175, 538, 205, button), 800);
    EXPECT_EQ(shot.Count(385, 175, 415, 205, button), 0);
    EXPECT_GT(shot.Count(262, 175, 368, 205, letter), 10);
    EXPECT_GT(shot.Count(432, 175, 538, 205, letter), 10);
}

} // namespace
