#pragma once

#include <QWidget>

class QLineEdit;
class QTimer;

namespace pagebell {

// A pair of arrows attached to an edit box. Each press of an arrow (or of the Up and Down
// keys in the box) steps the number in the box by one within the range, without wrapping,
// and writes it back without thousands separators. The box's text is the value: the
// position is only where the arrows start from when the text is not a number.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent = nullptr);

    QLineEdit* Associate() const { return associate_; }
    void SetAssociate(QLineEdit* edit);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);

    int Position() const { return position_; }
    // Kept inside the range; the box's text is left as it is.
    void SetPosition(int position);

    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    void Step(int delta);
    void Repeat();
    void Release();
    Arrow ArrowAt(const QPoint& point) const;
    QRect ArrowRect(Arrow arrow) const;

    QLineEdit* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    Arrow pressed_ = Arrow::None;
    QTimer* repeat_ = nullptr;
};

} // namespace pagebell
