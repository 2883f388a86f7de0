// Linking this file gives an editor test program what the program installs at its start.

#include "editor/content/editor_content.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

class EditorEnvironment : public testing::Environment {
public:
    void SetUp() override { InstallDocumentContent(); }
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment(new EditorEnvironment);

}  // namespace
}  // namespace Zuverida
