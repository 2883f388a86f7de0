#include "editor/widgets/control_valuer.h"
#include "editor/widgets/edit_ext.h"
#include "editor/widgets/number_text.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(NumberText, EvaluatesFromLeftToRightAndSkipsZeros)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1,5", 1.5},
        {"2+3*4", 20},
        {"-5", -5},
        {"8/4", 2},
        {"8/0", 8},
        {"3*0", 3},
        {" 2 + 3 ", 5},
        {"1+1+1+1+1+1+1+1+1+1+1+1", 10},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"5+abc", std::nullopt},
        {"-", std::nullopt},
        {"  ", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(EvaluateExpression(text), value) << text;
    EXPECT_EQ(EvaluateExpression("1,5", ValueKind::Integer), 1);
    EXPECT_EQ(EvaluateExpression("0:00:03:05", ValueKind::TimeFrames, 25), 3.2);
    EXPECT_EQ(EvaluateExpression("abc", ValueKind::TimeFrames, 25), std::nullopt);
}

TEST(NumberText, CutsDigitsOffAndWritesNoPointWithoutDecimals)
{
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.05f, 2, "1.04"}, {3.05f, 1, "3.0"}, {0.07f, 2, "0.07"}, {-0.5f, 2, "-0.50"},
        {-2.5f, 1, "-2.5"}, {2.0f, 0, "2"},    {-0.5f, 0, "-0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

/// A window with a valuer, a check box and a number field on the selected particle type.
class ValueControls : public testing::Test {
protected:
    void SetUp() override
    {
        const auto emitter = MakeEmitter();
        CParticlesLib& type = TypeBuilder(*emitter);
        type.Curve(ParticleParam::Life).SetCyclePeriod(2);
        document.GetRootFolder().InsertChild(emitter);
        document.Select({emitter.get(), &type});

        valuer = controls.AddValuer(1, {ValueKind::OneDecimal, 1, 40, 0.5},
                                    {[this] { return Stored(); }, [this](double value) { Store(value); }});
        box = controls.AddCheckBox(2, "On", controls.TypeField(&ParticleSettings::enabled));
        controls.EnableWhen(valuer, [this] { return document.GetSelectedParticles()->enabled; });
        field = new CEditExt;
        field->RecordUndoIn(document);
        QObject::connect(field, &CEditExt::ValueChanged, [this](float value) { Store(value); });
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control : std::initializer_list<QWidget*>{box, valuer, field})
            layout->addWidget(control);
        controls.Refresh();
        field->SetValue(2);

        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    CParamLib& Curve() { return document.GetSelectedParticles()->Curve(ParticleParam::Life); }
    double Stored() { return Curve().GetCyclePeriod(); }
    void Store(double value) { Curve().SetCyclePeriod(static_cast<float>(value)); }

    /// A mouse event with the left button, `time` milliseconds into the test.
    static void Send(QWidget* target, QEvent::Type type, QPoint point, int time = 0, Qt::KeyboardModifiers keys = {})
    {
        QMouseEvent event(type, point, target->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, keys);
        event.setTimestamp(time);
        QApplication::sendEvent(target, &event);
    }

    void TypeIntoValuer(const char* text, Qt::Key end)
    {
        QTest::mouseClick(valuer, Qt::LeftButton);
        auto* typing = window.findChild<QLineEdit*>("99");
        ASSERT_TRUE(typing && typing->hasFocus());
        QTest::keyClicks(typing, text);
        QTest::keyClick(typing, end);
    }

    void ExpectOneStepBackTo(double value)
    {
        EXPECT_FALSE(document.HasPendingUndo());
        document.Undo();
        EXPECT_EQ(Stored(), value);
        EXPECT_FALSE(document.CanUndo());
    }

    CParticlesDoc document;
    QWidget window;
    CControlValuer controls{window, &document};
    CValuer* valuer = nullptr;
    QCheckBox* box = nullptr;
    CEditExt* field = nullptr;
};

TEST_F(ValueControls, ADragCountsFromItsStartAndIsOneStep)
{
    Send(valuer, QEvent::MouseButtonPress, {3, 3});
    Send(valuer, QEvent::MouseMove, {30, 3}, 249);
    EXPECT_EQ(Stored(), 2) << "too early to be a drag";
    Send(valuer, QEvent::MouseMove, {500, 3}, 300);
    EXPECT_EQ(Stored(), 40);
    Send(valuer, QEvent::MouseMove, {10, 3}, 310, Qt::ShiftModifier);
    EXPECT_EQ(Stored(), 37);
    Send(valuer, QEvent::MouseMove, {10, 3}, 320);
    Send(valuer, QEvent::MouseButtonRelease, {10, 3}, 330);

    EXPECT_EQ(valuer->GetText(), "5.5");
    EXPECT_FALSE(window.findChild<QLineEdit*>("99"));
    ExpectOneStepBackTo(2);
}

// Past the click time a move straight down is a drag step too, so the release opens no typing field; a bracket
// begun at position 0 takes its steps at once.
TEST_F(ValueControls, APressHeldPastTheClickTimeAndMovedIsNoClick)
{
    Send(valuer, QEvent::MouseButtonPress, {3, 3});
    Send(valuer, QEvent::MouseMove, {3, 20}, 300);
    Send(valuer, QEvent::MouseButtonRelease, {3, 20}, 310);
    EXPECT_FALSE(window.findChild<QLineEdit*>("99"));
    EXPECT_EQ(Stored(), 2);
    EXPECT_FALSE(document.CanUndo());

    CValuerDialog bracket({ValueKind::OneDecimal, 0, 100, 0.5}, 2);
    bracket.BeginDrag(0, 1000);
    bracket.DragTo(7, false, 1001);
    EXPECT_EQ(bracket.GetValue(), 5.5);
    EXPECT_FALSE(bracket.IsClick());
    bracket.EndDrag();
}

TEST_F(ValueControls, TypingStoresOnlyWhatWasTypedAndAccepted)
{
    Store(2.25);
    controls.Refresh();
    TypeIntoValuer("9", Qt::Key_Escape);
    TypeIntoValuer("", Qt::Key_Return);
    EXPECT_EQ(Stored(), 2.25);
    EXPECT_FALSE(document.IsModified());

    for (const char* noNumber : {"abc", "4x", "-"}) {
        TypeIntoValuer(noNumber, Qt::Key_Return);
        EXPECT_EQ(Stored(), 2.25) << noNumber;
        EXPECT_EQ(valuer->GetText(), "2.2") << noNumber;
    }
    EXPECT_FALSE(document.IsModified());

    TypeIntoValuer("2+3*4", Qt::Key_Return);
    EXPECT_EQ(Stored(), 20);
    ExpectOneStepBackTo(2.25);
}

TEST_F(ValueControls, UndoEndsAGestureInProgress)
{
    Send(valuer, QEvent::MouseButtonPress, {3, 3});
    Send(valuer, QEvent::MouseMove, {13, 3}, 300);
    document.Undo();
    Send(valuer, QEvent::MouseMove, {23, 3}, 400);
    Send(valuer, QEvent::MouseButtonRelease, {23, 3}, 500);
    EXPECT_EQ(Stored(), 2);

    QTest::mouseClick(valuer, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "30");
    document.Redo();
    field->setFocus();
    EXPECT_EQ(Stored(), 7);
}

TEST_F(ValueControls, RefreshShowsAValueOutOfRangeWithoutStoringIt)
{
    Store(500);
    controls.Refresh();
    EXPECT_EQ(valuer->GetText(), "500.0");
    EXPECT_EQ(Stored(), 500);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(ValueControls, ACheckBoxIsOneStepAndAppliesTheRules)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, {5, box->height() / 2});
    EXPECT_FALSE(document.GetSelectedParticles()->enabled);
    EXPECT_FALSE(valuer->isEnabled());
    ExpectOneStepBackTo(2);
    controls.Refresh();
    EXPECT_TRUE(box->isChecked() && valuer->isEnabled());
}

TEST(Valuer, FollowersTakeTheSameStepInADragAndTheSameValueOtherwise)
{
    CValuerDialog first({}, 10), second({}, 30);
    first.Link(second);
    second.Link(first);
    int ends = 0;
    QObject::connect(&second, &CValuer::ChangeEnded, [&] { ++ends; });

    first.BeginDrag();
    first.SetValue(12);
    first.SetValue(15);
    first.EndDrag();
    EXPECT_EQ(second.GetValue(), 35);
    EXPECT_EQ(ends, 1);
    first.SetText("7");
    EXPECT_EQ(second.GetValue(), 7);
}

// The comma after a valuer of a row is drawn beside its text, and a press on it neither drags nor opens typing.
TEST_F(ValueControls, ThePressOnTheTrailingCommaIsNoGesture)
{
    valuer->SetTrailingComma();
    window.layout()->activate();
    const int textEnd = valuer->fontMetrics().horizontalAdvance(valuer->GetText());
    ASSERT_GT(valuer->width(), textEnd + 1);
    const QPoint onComma(valuer->width() - 1, 3);
    Send(valuer, QEvent::MouseButtonPress, onComma);
    Send(valuer, QEvent::MouseMove, onComma + QPoint(40, 0), 300);
    Send(valuer, QEvent::MouseButtonRelease, onComma + QPoint(40, 0), 310);
    EXPECT_EQ(Stored(), 2);
    EXPECT_FALSE(window.findChild<QLineEdit*>("99"));

    Send(valuer, QEvent::MouseButtonPress, {1, 3});
    Send(valuer, QEvent::MouseButtonRelease, {1, 3}, 10);
    EXPECT_TRUE(window.findChild<QLineEdit*>("99")) << "the text itself still opens typing";
}

// However close the controls beside it stand, the typing field stays in the valuer's own cell, which a valuer in a
// layout keeps wide enough for the widest number of its range.
TEST(Valuer, TheTypingFieldStaysInTheValuersCell)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setSpacing(2);
    auto* before = new QLabel("Duration:");
    auto* valuer = new CValuerDialog({ValueKind::Integer, 1, 10800, 1}, 50);
    valuer->KeepRoomForTyping();
    auto* after = new QLabel("Speed factor:");
    for (QWidget* control : std::initializer_list<QWidget*>{before, valuer, after})
        row->addWidget(control);
    row->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    valuer->BeginTyping();
    const auto* field = window.findChild<QLineEdit*>("99");
    ASSERT_TRUE(field);
    const auto place = [&](const QWidget* control) {
        return QRect(control->mapTo(&window, QPoint()), control->size());
    };
    EXPECT_FALSE(place(field).intersects(place(before)));
    EXPECT_FALSE(place(field).intersects(place(after)));
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance("10800") + 8) << "with its frame";
}

TEST_F(ValueControls, AFieldIsOneStepUntilItIsLeftAndRefusesWhatIsOutOfRange)
{
    EXPECT_FALSE(document.HasPendingUndo()) << "filling is no edit";
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "3*4");
    QTest::mouseClick(field->findChild<QWidget*>("spin"), Qt::LeftButton, {}, {4, 1});
    EXPECT_EQ(Stored(), 13);

    QTest::keyClicks(field, "*50");
    EXPECT_TRUE(field->IsInvalid());
    for (const char* noNumber : {"abc", "q6"}) {
        field->selectAll();
        QTest::keyClicks(field, noNumber);
        EXPECT_TRUE(field->IsInvalid()) << noNumber;
        EXPECT_EQ(Stored(), 65) << noNumber;
    }
    box->setFocus();
    EXPECT_EQ(field->text(), "65.00") << "13*5 was the last text in range";
    EXPECT_FALSE(field->IsInvalid());
    ExpectOneStepBackTo(2);
}

TEST_F(ValueControls, DraggingFromTheArrowsStepsByDistance)
{
    auto* spin = field->findChild<QWidget*>("spin");
    field->clickStep = 0;
    Send(spin, QEvent::MouseButtonPress, {4, 1});
    for (const auto& [y, value] : {std::pair{-1, 2.0}, {-10, 2.0}, {-11, 2.5}, {-36, 3.75}, {-26, 3.25}}) {
        Send(spin, QEvent::MouseMove, {4, y});
        EXPECT_EQ(field->GetValue(), value) << y;
    }
}

TEST(EditExt, CutsDecimalsAndKeepsAnUntouchedValue)
{
    CEditExt field, upper;
    field.SetRange(-1, 100);
    for (const auto& [value, text] : {std::pair{1.005f, "1.00"}, {-0.5f, "-0.50"}, {0.7f, "0.70"}, {2.05f, "2.05"}}) {
        field.SetValue(value);
        EXPECT_EQ(field.text(), text);
    }
    upper.SetValue(5);
    field.SetMaxSource(&upper);
    EXPECT_FALSE(field.SetValue(6));

    field.SetInitialValue(12000);
    EXPECT_EQ(field.GetValue(), 12000);
}

TEST(EditExt, AFieldOfWholeNumbersReadsTheNumberItsTextBeginsWith)
{
    CEditExt field;
    field.SetDecimals(0);
    field.SetValue(50);
    for (const auto& [typed, value] : {std::pair{"3*4", 3.0f}, {"1,5", 1.0f}, {"-0", 0.0f}, {" 42 ", 42.0f}}) {
        field.selectAll();
        QTest::keyClicks(&field, typed);
        EXPECT_FALSE(field.IsInvalid()) << typed;
        EXPECT_EQ(field.GetValue(), value) << typed;
    }
    field.selectAll();
    QTest::keyClicks(&field, "x7");
    EXPECT_TRUE(field.IsInvalid());
    EXPECT_EQ(field.GetValue(), 42);
}

}  // namespace
}  // namespace Zuverida
