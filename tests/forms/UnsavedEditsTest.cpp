// Input typed into the editor and not confirmed yet: every way of leaving it asks first, and
// the ways that only bring the editor forward leave it alone.
#include "forms/MainFixture.h"

#include <QLineEdit>
#include <QWindow>

#include <functional>
#include <ostream>
#include <tuple>

namespace pagebell::test {
namespace {

const QString kMoveQuestion = QStringLiteral("データが変更されています。\n確定しますか？");

class UnsavedEdits : public EditorFixture {
protected:
    // The editor open on "edited", with `typed` in its URL box.
    void TypeIntoEntry(const QString& typed) {
        AddEntry("other", "http://other.example/");
        AddEntry("edited", "http://before.example/");
        Top().SaveUrls();
        OpenEditor();
        ClickRow(1);
        Editor().edUrl->setText(typed);
        ASSERT_TRUE(Editor().FChanged);
        dialogs.shown.clear();
    }
    std::string SavedUrl(const char* key) {
        TUrlList saved(clock);
        saved.LoadUrlFile(UrlDat());
        return saved.GetUrl(key)->Url;
    }
};

// A way of leaving the input, and whether it closes the editor.
struct LeavingPath {
    const char* name;
    std::function<void(UnsavedEdits&, TfrmMain&, TfrmTop&)> leave;
    bool hides;
};

struct Answer {
    const char* name;
    MessageAnswer answer;
    const char* typed;
    const char* stored; // in the list and url.dat afterwards
    bool inputStays;    // the typed text is still in the box, counted as changed
};

void PrintTo(const LeavingPath& path, std::ostream* os) {
    *os << path.name;
}
void PrintTo(const Answer& answer, std::ostream* os) {
    *os << answer.name;
}

const LeavingPath kLeavingPaths[] = {
    {"MinimiseButton", [](UnsavedEdits&, TfrmMain& editor, TfrmTop&) { editor.ybEndBtnClick(); },
     true},
    {"CloseBox", [](UnsavedEdits&, TfrmMain& editor, TfrmTop&) { editor.windowHandle()->close(); },
     true},
    {"TrayMenuAddUrl", [](UnsavedEdits&, TfrmMain&, TfrmTop& top) { top.mnuUrl->trigger(); },
     false},
};

const Answer kAnswers[] = {
    {"No", MessageAnswer::No, "http://typed.example/", "http://before.example/", false},
    {"Yes", MessageAnswer::Yes, "http://typed.example/", "http://typed.example/", false},
    {"YesButNoUrl", MessageAnswer::Yes, "", "http://before.example/", true},
};

class LeavingUnsavedEdits : public UnsavedEdits,
                            public testing::WithParamInterface<std::tuple<LeavingPath, Answer>> {};

TEST_P(LeavingUnsavedEdits, AsksAndConfirmsOrDropsTheInput) {
    const auto& [path, answer] = GetParam();
    TypeIntoEntry(QString::fromUtf8(answer.typed));
    dialogs.answers = {answer.answer};

    path.leave(*this, Editor(), Top());

    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].text, kMoveQuestion);
    EXPECT_EQ(dialogs.shown[0].caption, "データ移動");
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Urls().GetUrl("edited")->Url, answer.stored);
    EXPECT_EQ(SavedUrl("edited"), answer.stored);
    EXPECT_EQ(Editor().FChanged, answer.inputStays);
    if (answer.inputStays) {
        // Confirming failed: the editor stays open on the entry, the input as typed.
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].text, "URLを入力してください");
        EXPECT_TRUE(Editor().isVisible());
        EXPECT_EQ(SelectedRow(), 1);
        EXPECT_EQ(Editor().edUrl->text(), answer.typed);
        return;
    }
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Editor().isVisible(), !path.hides);
    if (!path.hides) { // opened anew: nothing chosen, the fields empty
        EXPECT_EQ(SelectedRow(), -1);
        EXPECT_TRUE(Editor().edUrl->text().isEmpty());
    }

    // Nothing is left pending: opening the editor again asks nothing.
    Top().TrayDoubleClick();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_TRUE(Editor().edUrl->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Paths, LeavingUnsavedEdits,
                         testing::Combine(testing::ValuesIn(kLeavingPaths),
                                          testing::ValuesIn(kAnswers)),
                         [](const testing::TestParamInfo<LeavingUnsavedEdits::ParamType>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

TEST_F(UnsavedEdits, ClosingWithoutInputAsksNothing) {
    TypeIntoEntry("http://typed.example/");
    Editor().LoadEntry(Urls().GetUrl("edited"));
    Editor().ybEndBtnClick();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(Editor().isVisible());
}

// A double click or panel activation, and a second start of the program, only bring an open
// editor forward: nothing is asked and nothing is cleared.
struct BringingForward {
    const char* name;
    std::function<void(UnsavedEdits&)> bring;
};

void PrintTo(const BringingForward& path, std::ostream* os) {
    *os << path.name;
}

class BringingTheEditorForward : public UnsavedEdits,
                                 public testing::WithParamInterface<BringingForward> {};

TEST_P(BringingTheEditorForward, KeepsTheInputWithoutAsking) {
    TypeIntoEntry("http://typed.example/");
    Editor().setWindowState(Qt::WindowMinimized);

    GetParam().bring(*this);

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_FALSE(Editor().windowState() & Qt::WindowMinimized);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Editor().edUrl->text(), "http://typed.example/");
    EXPECT_TRUE(Editor().FChanged);
    EXPECT_EQ(Urls().GetUrl("edited")->Url, "http://before.example/");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BringingTheEditorForward,
    testing::Values(
        BringingForward{"TrayActivation", [](UnsavedEdits& fixture) { fixture.tray.OnDoubleClick(); }},
        BringingForward{"SecondStart", [](UnsavedEdits& fixture) { fixture.app->ShowEditorOnRequest(); }}),
    [](const testing::TestParamInfo<BringingForward>& row) { return std::string(row.param.name); });

} // namespace
} // namespace pagebell::test
