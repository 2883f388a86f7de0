#include "editor/curves/dialogs/help_window.h"

#include "editor/base/language.h"

#include <QDialog>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr const char* kPageName = "help";
constexpr QSize kFirstSize(560, 520);

/// A topic with a page of its own, such as "::/EXPORT.htm", shows that page; the diagrams' topics share theirs.
QUrl GetHelpPage(const QString& topic)
{
    const QString own = ":/help/" + topic.section('#', 0, 0).section('/', -1).section('.', 0, 0).toLower() + ".html";
    return QUrl(QFile::exists(own) ? "qrc" + own : "qrc:/help/diagrams.html");
}

QTextBrowser* MakePage(QWidget& mainWindow)
{
    auto* dialog = new QDialog(&mainWindow);
    dialog->setWindowTitle(Text("MD_Help"));
    dialog->resize(kFirstSize);
    auto* page = new QTextBrowser;
    page->setObjectName(kPageName);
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
    if (const QUrl source = GetHelpPage(topic); page->source() != source)
        page->setSource(source);
    page->window()->show();
    page->window()->raise();
    page->scrollToAnchor(GetHelpAnchor(topic));
}

}  // namespace Zuverida
