#include "editor/base/dialog_buttons.h"
#include "editor/widgets/colour_picker.h"
#include "editor/widgets/decorated_bitmap.h"
#include "editor/widgets/dialog_ext.h"
#include "editor/widgets/edit_middle.h"
#include "editor/widgets/fonts.h"
#include "editor/widgets/small_controls.h"
#include "editor/widgets/text_drawing.h"
#include "engine/base/colour.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(DialogExt, IsWideEnoughForItsWholeTitle)
{
    const QString title = "Coordinates of the Point that is chosen in the graph";
    CDialogExt dialog(title);
    dialog.AddField(1, "X:", 0, 0, 1);
    dialog.show();
    EXPECT_GE(dialog.width(), GetTitleWidth(title));
    EXPECT_GT(GetTitleWidth(title + title), GetTitleWidth(title));
}

TEST(EditMiddle, NoKeyChangesTheHeadOrTheTail)
{
    const struct {
        const char* what;
        int start, end;
        QKeyCombination key;
        const char* middle;
    } cases[] = {
        {"typing in the head", 1, 1, Qt::Key_X, "mid"},
        {"typing in the tail", 9, 9, Qt::Key_X, "mid"},
        {"typing at the end", 8, 8, Qt::Key_X, "midx"},
        {"backspace at the start", 5, 5, Qt::Key_Backspace, "mid"},
        {"backspace inside", 6, 6, Qt::Key_Backspace, "id"},
        {"word backspace at the start", 5, 5, Qt::CTRL | Qt::Key_Backspace, "mid"},
        {"delete at the end", 8, 8, Qt::Key_Delete, "mid"},
        {"delete in the head", 0, 3, Qt::Key_Delete, "mid"},
        {"delete across all", 0, 13, Qt::Key_Delete, ""},
        {"cut into the tail", 7, 12, Qt::CTRL | Qt::Key_X, "mi"},
        {"paste in the head", 2, 2, Qt::CTRL | Qt::Key_V, "mid"},
        {"paste over the head", 2, 6, Qt::CTRL | Qt::Key_V, "newid"},
    };
    for (const auto& c : cases) {
        CEditMiddle edit;
        edit.SetTexts("head\r\n", "mid", "\r\ntail");
        QApplication::clipboard()->setText("new");
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(c.start);
        cursor.setPosition(c.end, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);

        QTest::keyClick(&edit, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(edit.toPlainText().toStdString(), "head\n" + std::string(c.middle) + "\ntail") << c.what;
        EXPECT_EQ(edit.GetMiddleText(), c.middle) << c.what;
    }
}

// A tail that starts within the middle's last line is shaded from its first character, and no key reaches it.
TEST(EditMiddle, ATailWithinTheLastLineIsShadedFromItsFirstCharacterAndKept)
{
    CEditMiddle edit;
    edit.resize(300, 120);
    edit.SetTexts("", "a    ", "    }");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    const auto groundAt = [&](int position) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        const QRect place = edit.cursorRect(cursor);
        const QImage image = edit.viewport()->grab().toImage();
        return image.pixelColor(place.left() + 3, place.center().y());
    };
    const QColor base = groundAt(3), tail = groundAt(7);
    EXPECT_NE(base, tail) << "the tail's spaces lie on the protected ground";
    EXPECT_EQ(groundAt(8), tail);

    for (const auto& [at, key] : {std::pair{5, Qt::Key_Delete}, {7, Qt::Key_X}, {10, Qt::Key_Backspace}}) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(at);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, key);
    }
    EXPECT_EQ(edit.toPlainText(), "a        }");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Y);
    EXPECT_EQ(edit.GetMiddleText(), "y    ");
    EXPECT_EQ(groundAt(7), tail) << "the shade follows the tail";
    EXPECT_NE(groundAt(3), tail);
}

TEST(EditMiddle, ALineBreakGoesIntoAnEmptyMiddleFromAnywhere)
{
    for (const int caret : {1, 5, 7}) {
        CEditMiddle edit;
        edit.SetTexts("head\n", "", "\ntail");
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(caret);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClick(&edit, Qt::Key_A);
        EXPECT_EQ(edit.toPlainText(), "head\n\na\ntail") << caret;
    }
}

TEST(Fonts, SortsByUpperCaseNamesOneSwapAtATime)
{
    for (const auto& [families, sorted] : {std::pair{QStringList{"B", "b", "A"}, QStringList{"A", "b", "B"}},
                                           {{"arial", "Zeta", "Arial", "beta"}, {"arial", "Arial", "beta", "Zeta"}}}) {
        QStringList names = families;
        Fonts::Sort(names);
        EXPECT_EQ(names, sorted) << families.join(',').toStdString();
    }
    EXPECT_EQ(Fonts::GetInstance().GetName(-1), "");
    EXPECT_EQ(Fonts::GetInstance().GetName(static_cast<int>(Fonts::GetInstance().GetNames().size())), "");
}

TEST(ColourPicker, PicksItsOwnPartOfTheColourAndStopsAtTheEdges)
{
    CPaletteWnd palette;
    palette.resize(180, 100);
    palette.SetColor(MakeHsv(10, 20, 30));
    QTest::mouseClick(&palette, Qt::LeftButton, {}, {60, 20});
    EXPECT_EQ(palette.GetColor(), MakeHsv(120, 204, 30));
    QTest::mouseClick(&palette, Qt::LeftButton, {}, {400, 400});
    EXPECT_EQ(palette.GetColor(), MakeHsv(359, 0, 30));

    CIntensiveWnd strip;
    strip.resize(16, 100);
    strip.SetColor(MakeHsv(10, 20, 30));
    int picks = 0;
    QObject::connect(&strip, &ColourPicker::ColorPicked, [&] { ++picks; });
    QTest::mouseClick(&strip, Qt::LeftButton, {}, {5, -9});
    QTest::mouseClick(&strip, Qt::LeftButton, {}, {5, 0});
    EXPECT_EQ(strip.GetColor(), MakeHsv(10, 20, 255));
    EXPECT_EQ(picks, 1);
}

TEST(DecoratedBitmap, DrawsTheBorderOutsideAndAlternatingFramesInside)
{
    ABitmap bitmap{QImage(10, 10, QImage::Format_RGB32)};
    bitmap.image.fill(Qt::white);
    bitmap.decoration = {.borderWidth = 2,
                         .borderColour = Qt::red,
                         .frameCount = 3,
                         .frameColour = Qt::green,
                         .secondFrameColour = Qt::blue};
    QImage target(14, 14, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    bitmap.Draw(painter, {0, 0});

    const QColor fromTheEdge[] = {Qt::red, Qt::red, Qt::green, Qt::blue, Qt::green, Qt::white};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(target.pixelColor(i, 7), fromTheEdge[i]) << i;
        EXPECT_EQ(target.pixelColor(7, 13 - i), fromTheEdge[i]) << i;
    }
}

// A bitmap view shrinks its placeholder by the exact fraction of the room: 300 x 300 in 299 pixels is 299 x 299, where
// whole per cent would make it 299 x 297.
TEST(BitmapView, ShrinksByTheExactFractionAndCentres)
{
    const struct {
        QSize room, content;
        QRect box;
    } cases[] = {
        {{299, 400}, {300, 300}, {0, 50, 299, 299}},
        {{400, 199}, {300, 200}, {51, 0, 298, 199}},
        {{400, 400}, {100, 50}, {150, 175, 100, 50}},
    };
    for (const auto& [room, content, box] : cases) {
        BitmapView view;
        view.resize(room);
        view.SetPlaceholder(QColor(0, 255, 0), content);
        const QImage shown = view.grab().toImage();
        QRect green;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == 0xFF00FF00)
                    green |= QRect(x, y, 1, 1);
        EXPECT_EQ(green, box) << content.width() << " x " << content.height();
    }
}

TEST(TextFitted, ShowsTheHeadThenTheEndCutOffWhereTheHeadStops)
{
    const QString text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto draw = [&](const QRect& area, const auto& paint) {
        QImage image(area.right() + 10, area.bottom() + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, area);
        return image;
    };
    QImage probe(1, 1, QImage::Format_RGB32);
    const int headWidth = QPainter(&probe).fontMetrics().horizontalAdvance(text.left(7) + "...");
    int cutInsideALetter = 0;
    for (int width = headWidth + 4; width < headWidth + 40; ++width) {
        const QRect area(10, 0, width, 20);
        const QImage fitted = draw(area, [&](QPainter& p, const QRect& a) { DrawTextFitted(p, text, a); });
        // The same text, right-aligned and not cut at all.
        const QImage whole = draw(area, [&](QPainter& p, const QRect& a) {
            p.drawText(QRect(0, a.top(), a.right() + 1, a.height()),
                       Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignRight | Qt::TextDontClip, text);
        });
        const int restStart = area.left() + headWidth;
        for (int x = restStart; x <= area.right(); ++x) {
            for (int y = 0; y < area.height(); ++y)
                ASSERT_EQ(fitted.pixel(x, y), whole.pixel(x, y)) << width << ": " << x << ", " << y;
        }
        bool inked = false;
        for (int y = 0; y < area.height(); ++y)
            inked = inked || whole.pixel(restStart, y) != qRgb(255, 255, 255);
        cutInsideALetter += inked;
    }
    EXPECT_GT(cutInsideALetter, 0) << "no width cut a letter, so the test shows nothing";
}

}  // namespace
}  // namespace Zuverida
