#include "platform/Taskbar.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

// Where the taskbar lies depends on the desktop: what is checked is that the answer is a strip
// along the edge it names.
TEST(AppBarTaskbar, IsAStripAlongTheEdgeItNames) {
    const TaskbarPosition bar = FindTaskbar();
    ASSERT_GE(bar.edge, TaskbarPosition::kLeft);
    ASSERT_LE(bar.edge, TaskbarPosition::kBottom);
    EXPECT_GT(bar.rect.width, 0);
    EXPECT_GT(bar.rect.height, 0);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    switch (bar.edge) {
    case TaskbarPosition::kLeft:
        EXPECT_EQ(bar.rect.left, 0);
        break;
    case TaskbarPosition::kTop:
        EXPECT_EQ(bar.rect.top, 0);
        break;
    case TaskbarPosition::kRight:
        EXPECT_EQ(bar.rect.left + bar.rect.width, screenWidth);
        break;
    default:
        EXPECT_EQ(bar.rect.top + bar.rect.height, screenHeight);
        break;
    }
}

} // namespace
} // namespace pagebell::test
