#include "forms/KeyListModel.h"

#include <QAbstractItemModelTester>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

QStringList* collected = nullptr;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && collected) {
        collected->push_back(message);
    }
}

// Qt's model tester checks the model after each change a view would follow: fills, edits,
// removals and resets, the check marks, and what index() gives for rows that are not there.
TEST(KeyListModel, ViewsFindTheModelConsistentThroughEveryChange) {
    QStringList complaints;
    collected = &complaints;
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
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
    qInstallMessageHandler(previous);
    collected = nullptr;
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join('\n').toStdString();
}

} // namespace
} // namespace pagebell::test
