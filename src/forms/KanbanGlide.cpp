#include "forms/KanbanGlide.h"

#include <QCoreApplication>

namespace pagebell {
namespace {

// Integer division truncates toward zero and the remainder takes the dividend's sign, so a
// negative distance nudges on the same steps as a positive one.
int PeriodOf(int distance) {
    const int remainder = distance % Glide::kSteps;
    return remainder == 0 ? 0 : Glide::kSteps / remainder;
}

} // namespace

QPoint Glide::Step(QPoint from, int step) const {
    QPoint to = from + QPoint(dx, dy);
    if (xPeriod != 0 && step % xPeriod == 0) {
        to.rx() += xNudge;
    }
    if (yPeriod != 0 && step % yPeriod == 0) {
        to.ry() += yNudge;
    }
    return to;
}

QPoint Glide::End(QPoint from) const {
    for (int step = 0; step < kSteps; ++step) {
        from = Step(from, step);
    }
    return from;
}

Glide PlanGlide(const TaskbarPosition& taskbar, QSize screen, const QRect& banner) {
    const int toRight = screen.width() - (banner.left() + banner.width());
    const int toBottom = screen.height() - (banner.top() + banner.height());
    const QRect bar(taskbar.rect.left, taskbar.rect.top, taskbar.rect.width, taskbar.rect.height);
    int distanceX = 0;
    int distanceY = 0;
    Glide glide;
    switch (taskbar.edge) {
    case TaskbarPosition::kTop:
        distanceX = toRight;
        distanceY = bar.top() + bar.height() - banner.top();
        glide.yNudge = -1;
        glide.text = QCoreApplication::translate(
            "KanbanGlide", "通常はここのアイコンを右クリックして追加します。↑");
        break;
    case TaskbarPosition::kRight:
        distanceX = bar.left() - (banner.left() + banner.width());
        distanceY = toBottom;
        glide.text = QCoreApplication::translate(
            "KanbanGlide", "通常はここのアイコンを右クリックして追加します。→");
        break;
    case TaskbarPosition::kBottom:
        distanceX = toRight;
        distanceY = bar.top() - (banner.top() + banner.height());
        glide.text = QCoreApplication::translate(
            "KanbanGlide", "通常はここのアイコンを右クリックして追加します。↓");
        break;
    default: // left, and a desktop without a panel
        distanceX = bar.left() + bar.width() - banner.left();
        distanceY = toBottom;
        glide.xNudge = -1;
        glide.text = QCoreApplication::translate(
            "KanbanGlide", "←通常はここのアイコンを右クリックして追加します。");
        break;
    }
    glide.dx = distanceX / Glide::kSteps;
    glide.dy = distanceY / Glide::kSteps;
    glide.xPeriod = PeriodOf(distanceX);
    glide.yPeriod = PeriodOf(distanceY);
    return glide;
}

} // namespace pagebell
