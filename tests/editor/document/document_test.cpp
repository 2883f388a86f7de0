#include "editor/document/document.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/autosave.h"
#include "editor/document/document_files.h"
#include "engine/base/file_io.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader_value.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace Zuverida {
namespace {

void AddEmitter(CParticlesDoc& document, const std::string& name)
{
    const UndoScope step(document);
    const auto emitter = MakeEmitter(name);
    CParticlesLib& type = TypeBuilder(*emitter);
    document.Select({&document.GetRootFolder().InsertChild(emitter), &type});
}

void Rename(CParticlesDoc& document, const std::string& name)
{
    const UndoScope step(document);
    document.GetSelectedObject()->SetName(name);
}

std::string Names(const CParticlesDoc& document)
{
    std::string names;
    for (const auto& item : document.GetRootFolder().Children())
        names += item->name;
    return names;
}

class Document : public testing::Test {
protected:
    QString Path(const char* name) const { return ToQt(folder.Path(name)); }

    TemporaryFolder folder;
    ScriptedPrompts user;
    CParticlesDoc document;
};

TEST_F(Document, UndoAndRedoRestoreContentAndSelection)
{
    AddEmitter(document, "A");
    AddEmitter(document, "B");
    const std::weak_ptr<CItem2> old = document.GetSelectedObject()->weak_from_this();
    bool oldLivedDuringSignal = false;
    QObject::connect(&document, &CParticlesDoc::ModelReplaced, [&] { oldLivedDuringSignal |= !old.expired(); });
    const int changes = document.GetChangeCount();

    document.Undo();
    EXPECT_EQ(Names(document), "A");
    EXPECT_EQ(document.GetPlace(document.GetSelection()), (NodePlace{{0}, 0}));
    EXPECT_TRUE(oldLivedDuringSignal);
    EXPECT_TRUE(old.expired());

    document.Redo();
    EXPECT_EQ(Names(document), "AB");
    EXPECT_EQ(document.GetSelectedEmitter()->name, "B");
    EXPECT_EQ(document.GetChangeCount(), changes + 2);

    document.Undo();
    Rename(document, "C");
    EXPECT_FALSE(document.CanRedo());
}

TEST_F(Document, AnInnerHistoryBecomesOneStepOrNone)
{
    AddEmitter(document, "A");
    for (const bool keep : {false, true}) {
        document.BeginInnerHistory();
        EXPECT_FALSE(document.CanUndo()) << "the steps from before are out of reach";
        AddEmitter(document, "B");
        Rename(document, "C");
        document.Undo();
        EXPECT_EQ(Names(document), "AB");
        document.Undo();
        document.Undo();
        EXPECT_EQ(Names(document), "A");
        document.Redo();
        Rename(document, "D");
        EXPECT_TRUE(document.IsModified());
        document.EndInnerHistory(keep);
        EXPECT_EQ(Names(document), keep ? "AD" : "A");
    }
    document.Undo();
    EXPECT_EQ(Names(document), "A") << "one step for the whole";
    document.Undo();
    EXPECT_EQ(Names(document), "");
    EXPECT_FALSE(document.CanUndo());

    // Nothing changed: no step.
    document.Redo();
    document.BeginInnerHistory();
    Rename(document, "X");
    document.Undo();
    EXPECT_EQ(Names(document), "A");
    document.EndInnerHistory(true);
    EXPECT_TRUE(document.CanRedo()) << "the outer history is as it was";
    document.Undo();
    EXPECT_EQ(Names(document), "");
}

TEST_F(Document, KeepsFiftySteps)
{
    AddEmitter(document, "0");
    for (int i = 1; i <= 60; ++i)
        Rename(document, std::to_string(i));
    while (document.CanUndo())
        document.Undo();
    EXPECT_EQ(Names(document), "10");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(Document, OnlyARealChangeLeavesAStep)
{
    AddEmitter(document, "A");
    ASSERT_TRUE(document.Save(Path("a.ptc")));
    const int changes = document.GetChangeCount();

    Rename(document, "A");
    document.BeginUndo();
    ASSERT_TRUE(document.SaveCopy(Path("copy.ptc")));
    document.CommitUndo();

    document.BeginUndo();
    document.GetSelectedObject()->SetName("cancelled");
    document.CancelUndo();

    EXPECT_ANY_THROW({
        const UndoScope step(document);
        Rename(document, "failed");
        throw std::runtime_error("half-way");
    });
    {
        const UndoSuspension suspension(document);
        document.BeginUndo();
        document.MarkModified();
    }
    EXPECT_EQ(Names(document), "A");
    EXPECT_EQ(document.GetChangeCount(), changes);
    EXPECT_FALSE(document.HasPendingUndo());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(Document, IsUnmodifiedExactlyInTheSavedState)
{
    AddEmitter(document, "A");
    Rename(document, "B");
    ASSERT_TRUE(document.Save(Path("a.ptc")));
    document.Undo();
    EXPECT_TRUE(document.IsModified());
    document.Redo();
    EXPECT_FALSE(document.IsModified());
    document.Undo();
    Rename(document, "C");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(Document, SelectionDoesNotOutliveItsObject)
{
    AddEmitter(document, "A");
    document.GetSelectedEmitter()->DeleteParticlesTypeAt(0);
    EXPECT_EQ(document.GetSelectedParticles(), nullptr);
    const auto stillAlive = document.GetRootFolder().RemoveChild(0);
    EXPECT_EQ(document.GetSelectedObject(), nullptr);
}

TEST_F(Document, UnsavedWorkIsDroppedOnlyOnTheUsersWord)
{
    AddEmitter(document, "A");
    const struct {
        const char* what;
        SaveAnswer answer;
        QStringList paths;
    } keeping[] = {
        {"cancelled", SaveAnswer::Cancel, {}},
        {"no file chosen", SaveAnswer::Save, {}},
        {"save failed", SaveAnswer::Save, {Path("missing/a.ptc")}},
    };
    for (const auto& c : keeping) {
        user.saveAnswer = c.answer;
        user.paths = c.paths;
        EXPECT_FALSE(NewDocument(document)) << c.what;
        EXPECT_EQ(Names(document), "A") << c.what;
        EXPECT_TRUE(document.IsModified() && document.GetPath().isEmpty()) << c.what;
    }
    EXPECT_EQ(user.errors.size(), 1);

    user.paths = {Path("a.ptc")};
    EXPECT_TRUE(NewDocument(document));
    EXPECT_EQ(Names(document), "");
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(OpenDocumentFile(document, Path("a.ptc")));
    EXPECT_EQ(Names(document), "A");
}

TEST_F(Document, AFileThatIsReadHasTheValuesThatTheRendererSupplies)
{
    CDoruvFileEditor bare;
    bare.Root().InsertChild(MakeEmitter("A"));
    ASSERT_TRUE(bare.Save(folder.Path("bare.ptc")));
    ASSERT_TRUE(document.Open(Path("bare.ptc")));
    EXPECT_FALSE(document.IsModified());
    ASSERT_TRUE(document.Save(Path("saved.ptc")));

    CDoruvFileEditor saved;
    ASSERT_TRUE(saved.Open(folder.Path("saved.ptc")));
    for (const AutomaticVariable& variable : GetAutomaticVariables()) {
        const auto* value =
            dynamic_cast<const CValue*>(saved.Resources().library->variables.FindById(variable.shaderId));
        ASSERT_NE(value, nullptr) << variable.name;
        EXPECT_TRUE(value->isAutomatic);
        EXPECT_EQ(value->variableName, variable.variableName);
        ASSERT_TRUE(GetLanguageManager().HasText(variable.notesKey)) << variable.notesKey;
        EXPECT_EQ(ToQt(value->notes), Text(variable.notesKey) + " " + Text("zorezuvaer_notes"));
    }
    EXPECT_TRUE(GetLanguageManager().HasText("zorezuvaer_notes"));
}

TEST_F(Document, ItemsMadeOrReadTakeTheOptionsHandleScale)
{
    AddEmitter(document, "Old");
    GetEditorOptions().curveCoefficient = 5;
    document.ApplyOptions();
    AddEmitter(document, "New");
    const auto& items = document.GetRootFolder().Children();
    const float oldScale = items.at(0)->GetTrack(false).handleScale;
    const float newScale = items.at(1)->GetTrack(true).handleScale;
    GetEditorOptions().curveCoefficient = 3;
    document.New();

    EXPECT_EQ(oldScale, 5);
    EXPECT_EQ(newScale, 5);
    AddEmitter(document, "Newer");
    EXPECT_EQ(document.GetRootFolder().Children().at(0)->GetTrack(false).handleScale, 3);
}

TEST_F(Document, FailedOpenSaysWhyAndLosesNothing)
{
    AddEmitter(document, "A");
    ASSERT_TRUE(document.SaveCopy(Path("cut.ptc")));
    Bytes newer = ReadFile(folder.Path("cut.ptc")).value();
    newer[5] = '9';
    ASSERT_FALSE(WriteFileSafely(folder.Path("newer.ptc"), newer));
    QFile::resize(Path("cut.ptc"), newer.size() / 2);

    ASSERT_FALSE(WriteFileSafely(folder.Path("notes.ptc"), Bytes(200, 'x')));
    QDir().mkpath(Path("folder.ptc"));
    ASSERT_FALSE(WriteFileSafely(folder.Path("locked.ptc"), newer));
    QFile::setPermissions(Path("locked.ptc"), {});
    // Whoever may read everything reads it anyway, and is told it is of a later version.
    const char* locked = QFileInfo(Path("locked.ptc")).isReadable() ? "details 9.46" : "no permission";

    user.saveAnswer = SaveAnswer::Discard;
    for (const auto& [name, message] : {std::pair{"cut.ptc", "Invalid file"},
                                        {"newer.ptc", "details 9.46"},
                                        {"none.ptc", "does not exist"},
                                        {"notes.ptc", "is not an effect file"},
                                        {"folder.ptc", "is a folder"},
                                        {"locked.ptc", locked}}) {
        EXPECT_FALSE(OpenDocumentFile(document, Path(name)));
        const QString error = user.errors.takeLast();
        EXPECT_TRUE(error.contains(message)) << name << ": " << ToUtf8(error);
        EXPECT_EQ(Names(document), "A");
        EXPECT_TRUE(document.IsModified() && document.CanUndo());
    }
    // A damaged file is told by the byte at which reading stopped.
    EXPECT_FALSE(OpenDocumentFile(document, Path("cut.ptc")));
    EXPECT_TRUE(user.errors.takeLast().contains(QRegularExpression(" at byte \\d+$")));
}

class Crash : public Document {
protected:
    /// Another process edits a.ptc, autosaves and is killed.
    void SetUp() override
    {
        if (fork() == 0) {
            Autosave autosave(document);
            AddEmitter(document, "saved");
            (void)document.Save(Path("a.ptc"));
            Rename(document, "unsaved");
            autosave.Write();
            raise(SIGKILL);
        }
        wait(nullptr);
    }
};

TEST_F(Crash, NextStartRecoversTheWorkAndOthersLeaveItAlone)
{
    Autosave autosave(document);
    ASSERT_TRUE(autosave.OfferRecovery());
    EXPECT_EQ(Names(document), "unsaved");
    EXPECT_EQ(document.GetPath(), Path("a.ptc"));
    EXPECT_TRUE(document.IsModified());

    CParticlesDoc another;
    EXPECT_FALSE(Autosave(another).OfferRecovery());
    EXPECT_EQ(user.messages.size(), 1);
}

TEST_F(Crash, DeclinedWorkIsKeptButNotOfferedAgain)
{
    user.confirm = false;
    EXPECT_FALSE(Autosave(document).OfferRecovery());
    EXPECT_FALSE(Autosave(document).OfferRecovery());
    EXPECT_EQ(user.messages.size(), 1);
    ASSERT_TRUE(document.Open(GetWorkFolder() + "declined.ptc"));
    EXPECT_EQ(Names(document), "unsaved");
}

}  // namespace
}  // namespace Zuverida
