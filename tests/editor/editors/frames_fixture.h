#pragma once

#include "engine/pictures/image_file.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/test_media.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>

namespace Zuverida {

/// The editor with a particle type selected, which has the one picture "picture.png", and one of its pages in front.
class FramesTest : public EditorWindowTest {
protected:
    void ShowPage(int tab, bool is3d)
    {
        const auto emitter = MakeEmitter();
        SetShape(*emitter, ShapeKind::Point, 0, 0, is3d);
        CParticlesLib& type = TypeBuilder(*emitter).Size(80).Number(30).Colours({0xFFFFFF});
        document.GetRootFolder().InsertChild(emitter);
        document.Select({emitter.get(), &type});
        auto* tabs = frame.findChild<QTabWidget*>();
        tabs->setCurrentIndex(tab);
        page = tabs->currentWidget();
        QCoreApplication::processEvents();
    }

    CParticlesLib& Type() const { return *document.GetSelectedParticles(); }
    CMaterial& Material() const { return *Type().materialLink.Resolve(); }
    EffectResources& Resources() const { return document.File().Resources(); }

    template <typename Widget = QWidget>
    Widget& Control(int id, const QWidget* parent = nullptr) const
    {
        return *(parent ? parent : page)->findChild<Widget*>(QString::number(id));
    }

    void Click(int id, const QWidget* parent = nullptr) const
    {
        QWidget& control = Control(id, parent);
        QTest::mouseClick(&control, Qt::LeftButton, {}, {8, control.height() / 2});
    }

    /// By the arrow keys, so each item on the way is chosen too.
    void Choose(int id, int index) const
    {
        auto& list = Control<QComboBox>(id);
        const int steps = index - list.currentIndex();
        for (int step = 0; step < std::abs(steps); ++step)
            QTest::keyClick(&list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    /// Through the load button, whose dialog offers to add to the frames.
    void Append(const QStringList& paths)
    {
        user.paths = paths;
        Answering([](QDialog& dialog) { dialog.accept(); }, [&] { Click(1118); });
    }

    std::vector<int> EnabledOf(std::vector<int> ids) const
    {
        std::erase_if(ids, [&](int id) { return !Control(id).isEnabled(); });
        return ids;
    }

    std::string Counter() const { return ToUtf8(Control<QLabel>(1311).text()); }

    static std::string NamesIn(const CListLib& frames)
    {
        std::string names;
        for (const auto& file : frames.GetFilers())
            names += (names.empty() ? "" : " ") + file->name;
        return names;
    }

    QString WritePicture(const char* name, std::uint32_t colour) const
    {
        EXPECT_TRUE(SaveImageFile(MakeSolidImage(8, 8, colour), folder.Path(name)));
        return Path(name);
    }

    QString WriteText(const char* name, std::string_view text) const
    {
        WriteTextFile(folder.Path(name), text);
        return Path(name);
    }

    QWidget* page = nullptr;
};

}  // namespace Zuverida
