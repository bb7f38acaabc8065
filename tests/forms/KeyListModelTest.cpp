#include "forms/KeyListModel.h"

#include <QAbstractItemModelTester>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

// Keeps Qt's warnings while it lives, also when an assertion leaves the test early.
class WarningsCollected {
public:
    WarningsCollected() : previous_(qInstallMessageHandler(Collect)) { current_ = &messages_; }
    ~WarningsCollected() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    WarningsCollected(const WarningsCollected&) = delete;
    WarningsCollected& operator=(const WarningsCollected&) = delete;
    const QStringList& Messages() const { return messages_; }

private:
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && current_) {
            current_->push_back(message);
        }
    }

    static inline QStringList* current_ = nullptr;
    QStringList messages_;
    QtMessageHandler previous_;
};

// Qt's model tester checks the model after each change a view would follow: fills, edits,
// removals and resets, the check marks, and what index() gives for rows that are not there.
TEST(KeyListModel, ViewsFindTheModelConsistentThroughEveryChange) {
    const WarningsCollected complaints;
    {
        TKeyListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        model.Fill(3, [](int i, TKeyListModel::Row& row) { row.text = QString::number(i); });
        model.SetText(1, QStringLiteral("一"), std::string("\x88\xea"));
        model.Remove(0);
        model.Append({QStringLiteral("new"), std::nullopt, -1, Qt::Unchecked});
        model.SetCheckable(true);
        model.SetCheck(0, Qt::Checked);
        model.Fill(2, [](int, TKeyListModel::Row& row) { row.text = QStringLiteral("again"); });

        ASSERT_EQ(model.rowCount(), 2);
        EXPECT_TRUE(model.index(1).isValid());
        EXPECT_EQ(model.index(1).row(), 1);
        const QModelIndex parent = model.index(0);
        for (const auto& [row, column] : {std::pair{-1, 0}, {2, 0}, {0, 1}, {0, -1}}) {
            EXPECT_FALSE(model.index(row, column).isValid()) << row << "," << column;
        }
        EXPECT_FALSE(model.index(0, 0, parent).isValid());
        model.Clear();
        EXPECT_FALSE(model.index(0).isValid());
    }
    EXPECT_TRUE(complaints.Messages().isEmpty()) << complaints.Messages().join('\n').toStdString();
}

} // namespace
} // namespace pagebell::test
