#pragma once

#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "engine/pictures/image_file.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"

namespace Zuverida {

/// A document without a window, and a folder for the files that go into it.
class ContentTest : public testing::Test {
protected:
    ContentTest() { GetEditorOptions() = {}; }

    QString Path(const char* name) const { return ToQt(folder.Path(name)); }

    QString WritePicture(const char* name, std::uint32_t colour, int width = 6, int height = 4) const
    {
        EXPECT_TRUE(SaveImageFile(MakeSolidImage(width, height, colour), folder.Path(name)));
        return Path(name);
    }

    QString WriteText(const char* name, std::string_view text) const
    {
        WriteTextFile(folder.Path(name), text);
        return Path(name);
    }

    QString WriteVideo(const char* name, int frameCount = 100, int framesPerSecond = 25) const
    {
        WriteCountingVideo(folder.Path(name), frameCount, framesPerSecond);
        return Path(name);
    }

    template <typename Item>
    Item& Add(std::shared_ptr<Item> item = std::make_shared<Item>())
    {
        return static_cast<Item&>(document.GetRootFolder().InsertChild(std::move(item)));
    }

    TemporaryFolder folder;
    ScriptedPrompts user;
    CParticlesDoc document;
};

}  // namespace Zuverida
