#include "editor/curves/dialogs/help_window.h"

#include "editor/base/language.h"

#include <QDialog>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr const char* kPageName = "help";
constexpr QSize kFirstSize(560, 520);

QTextBrowser* MakePage(QWidget& mainWindow)
{
    auto* dialog = new QDialog(&mainWindow);
    dialog->setWindowTitle(Text("MD_Help"));
    dialog->resize(kFirstSize);
    auto* page = new QTextBrowser;
    page->setObjectName(kPageName);
    page->setSource(QUrl("qrc:/help/diagrams.html"));
    (new QVBoxLayout(dialog))->addWidget(page);
    return page;
}

}  // namespace

QString GetHelpAnchor(const QString& topic)
{
    return topic.contains('#') ? topic.section('#', -1) : topic.section('/', -1).section('.', 0, 0);
}

void ShowHelpTopic(const QString& topic, QWidget& mainWindow)
{
    auto* page = mainWindow.findChild<QTextBrowser*>(kPageName);
    if (!page)
        page = MakePage(mainWindow);
    page->window()->show();
    page->window()->raise();
    page->scrollToAnchor(GetHelpAnchor(topic));
}

}  // namespace Zuverida
