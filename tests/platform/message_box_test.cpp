// Message boxes: without a display there is no box, which is told, and the answer is "closed".
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "scoped_env.h"

namespace
{

TEST(MessageBoxTest, WithoutADisplayTheBoxCountsAsClosedAndSaysWhy)
{
    const orv_test::cScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    wnd::cMessageBox box;
    box.title = "Buffer Format";
    box.text = "Color Depth?";
    box.buttons = {{1002, "16 bit", false, false}, {1003, "32 bit", true, false}, {2, "Cancel", false, true}};
    EXPECT_EQ(wnd::ShowMessageBox(box), wnd::c_nMessageBoxClosed);
    EXPECT_FALSE(wnd::GetMessageBoxError().empty());
}

} // namespace
