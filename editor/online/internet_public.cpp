#include "editor/online/internet_public.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "platform/render/display_sizes.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr const char* kUpdateAddress = "UpdateAddress";
constexpr const char* kNewsAddress = "NewsAddress";
/// A description or a feed is small; anything longer is no answer of ours.
constexpr qint64 kMostTextBytes = 1 << 20;
constexpr double kBytesPerMegabyte = 1048576;

QNetworkRequest MakeRequest(const QUrl& address)
{
    QNetworkRequest request(address);
    // Redirects are followed, but never from https to http; certificates are checked as always.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

QPushButton* AddButton(QDialogButtonBox& box, const char* key, QDialogButtonBox::ButtonRole role, int id)
{
    QPushButton* button = box.addButton(Text(key), role);
    button->setObjectName(QString::number(id));
    return button;
}

DesktopOpener& GetDesktopOpener()
{
    static DesktopOpener opener;
    return opener;
}

}  // namespace

void SetDesktopOpener(DesktopOpener opener)
{
    GetDesktopOpener() = std::move(opener);
}

void OpenWithDesktop(const QUrl& url)
{
    if (GetDesktopOpener())
        GetDesktopOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

InternetAddresses GetInternetAddresses()
{
    const Settings settings;
    return {settings.value(kUpdateAddress).toString().trimmed(), settings.value(kNewsAddress).toString().trimmed()};
}

void SetInternetAddresses(const InternetAddresses& addresses)
{
    Settings settings;
    settings.setValue(kUpdateAddress, addresses.update);
    settings.setValue(kNewsAddress, addresses.news);
}

CInternetPublic& StartInternetChecks(QWidget& window)
{
    constexpr int kStepMs = 5000;
    auto* task = new CInternetPublic(window);
    auto* timer = new QTimer(task);
    QObject::connect(timer, &QTimer::timeout, task, &CInternetPublic::Step);
    timer->start(kStepMs);
    return *task;
}

CInternetPublic::CInternetPublic(QWidget& mainWindow) : QObject(&mainWindow), window(mainWindow)
{
    qApp->installEventFilter(this);
}

CInternetPublic::~CInternetPublic()
{
    qApp->removeEventFilter(this);
    // What was seen is kept as the editor ends; there is no one left to tell when that fails.
    if (seenNews)
        (void)seenNews->SaveSeen();
}

bool CInternetPublic::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        userActive = true;
        break;
    default:
        break;
    }
    return false;
}

void CInternetPublic::Step()
{
    if (!busy) {
        switch (stage) {
        case kCheckUpdate:
            StartUpdateCheck();
            break;
        case kOfferUpdate:
            if (!update)
                NextStage();
            else if (IsUserAway())
                OfferUpdate();
            break;
        case kCheckNews:
            StartNewsCheck();
            break;
        case kShowNews:
            if (!news)
                NextStage();
            else if (IsUserAway())
                ShowNews();
            break;
        default:
            break;
        }
    }
    userActive = false;
}

void CInternetPublic::NextStage()
{
    ++stage;
    busy = false;
}

bool CInternetPublic::IsUserAway() const
{
    if (userActive || QApplication::activeModalWidget())
        return false;
    // With a window manager, no active window means that another program has the focus. Without one, a window
    // that has closed may leave the focus to nobody, and the main frame is then as good as in front.
    const QWidget* front = QApplication::activeWindow();
    return front ? front == &window : !Gpu::HasWindowManager();
}

void CInternetPublic::Fetch(const QUrl& address, std::function<void(std::optional<QByteArray>)> done)
{
    if (!IsWebAddress(address)) {
        done(std::nullopt);
        return;
    }
    if (!network)
        network = new QNetworkAccessManager(this);
    QNetworkReply* reply = network->get(MakeRequest(address));
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMostTextBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            done(std::nullopt);
        else
            done(reply->readAll());
    });
}

void CInternetPublic::StartUpdateCheck()
{
    const QString address = GetInternetAddresses().update;
    if (address.isEmpty() || !UpdateChoice::Load().AllowsCheck(QDateTime::currentSecsSinceEpoch())) {
        NextStage();
        return;
    }
    busy = true;
    Fetch(QUrl(address), [this](std::optional<QByteArray> body) {
        if (body) {
            UpdateDescription description = ParseUpdateDescription(*body);
            if (OffersNewerVersion(description, GetVersionText()))
                update = std::move(description);
        }
        NextStage();
    });
}

void CInternetPublic::StartNewsCheck()
{
    if (QFile local(GetLocalNewsPath()); local.open(QIODevice::ReadOnly)) {
        news = ReadFirstNewsItem(local.read(kMostTextBytes));
        NextStage();
        return;
    }
    const QString address = GetInternetAddresses().news;
    if (address.isEmpty()) {
        NextStage();
        return;
    }
    busy = true;
    Fetch(QUrl(address), [this](std::optional<QByteArray> body) {
        if (body)
            news = ReadFirstNewsItem(*body);
        NextStage();
    });
}

void CInternetPublic::OfferUpdate()
{
    busy = true;
    CVersionDetect offer(&window);
    if (offer.exec() == QDialog::Accepted) {
        const UpdateChoice choice{offer.GetChoice(), QDateTime::currentSecsSinceEpoch()};
        choice.Save();
        if (choice.state == UpdateChoice::Download)
            Download();
        else if (choice.state == UpdateChoice::Web)
            OpenWithDesktop(QUrl(update->www));
    }
    NextStage();
}

FileRequest MakeDownloadRequest(const QUrl& address)
{
    FileRequest request;
    const QString fileName = address.fileName();
    const std::optional<std::string> name = GetSafeFileName(ToUtf8(fileName));
    request.name = name ? ToQt(*name) : QString();
    request.extension = QFileInfo(fileName).suffix();
    // "EXE (*.exe)"; a name without an extension is offered among all files.
    if (!request.extension.isEmpty())
        request.filter = request.extension.toUpper() + " (*." + request.extension + ")";
    // A download is no effect: it starts where the desktop keeps downloads and leaves the effects' folder alone.
    request.startFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (request.startFolder.isEmpty())
        request.startFolder = QDir::homePath();
    return request;
}

void CInternetPublic::Download()
{
    const QUrl address(update->url);
    const QString target = GetPrompts().AskSavePath(MakeDownloadRequest(address));
    if (target.isEmpty())
        return;
    if (!network)
        network = new QNetworkAccessManager(this);
    CDialogDownload download(*network, address, update->size, target, &window);
    if (download.exec() != QDialog::Accepted)
        return;
    // The file is never run: its folder is shown, and the user decides.
    GetPrompts().ShowInformation(GetProductTitle(), Text("Internet Downloaded"));
    OpenWithDesktop(QUrl::fromLocalFile(QFileInfo(target).absolutePath()));
}

void CInternetPublic::ShowNews()
{
    busy = true;
    if (!seenNews)
        seenNews = std::make_unique<CNews>();
    if (seenNews->AddSeen(*news)) {
        CDialogNews dialog(*news, &window);
        dialog.exec();
    }
    NextStage();
}

CVersionDetect::CVersionDetect(QWidget* parent) : QDialog(parent)
{
    setObjectName("314");
    setWindowTitle(GetProductTitle());
    auto* message = new QLabel(Text("Internet New Version Avaliable"));
    message->setObjectName("1011");
    const struct {
        int id;
        QString text;
    } rows[] = {{1342, Text("Internet Download") + " " + GetProductTitle()},
                {1165, Text("Internet WWW")},
                {1345, Text("Internet Later")},
                {1344, Text("Internet Never")}};
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    for (int index = 0; index < 4; ++index) {
        choices[index] = new QRadioButton(rows[index].text);
        choices[index]->setObjectName(QString::number(rows[index].id));
        layout->addWidget(choices[index]);
    }
    choices[0]->setChecked(true);
    auto* buttons = new QDialogButtonBox;
    AddButton(*buttons, "OK", QDialogButtonBox::AcceptRole, 1)->setDefault(true);
    AddButton(*buttons, "Cancel", QDialogButtonBox::RejectRole, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::int32_t CVersionDetect::GetChoice() const
{
    if (result() != Accepted)
        return 0;
    for (int index = 0; index < 4; ++index)
        if (choices[index]->isChecked())
            return index + 1;
    return 0;
}

CDialogDownload::CDialogDownload(QNetworkAccessManager& network, const QUrl& address, std::int64_t announced,
                                 const QString& target, QWidget* parent)
    : QDialog(parent), size(announced), file(target), progress(new QProgressBar), cancel(nullptr)
{
    setObjectName("313");
    setWindowTitle(Text("Internet Title Connecting"));
    auto* path = new QLabel(QDir::toNativeSeparators(target));
    path->setObjectName("1235");
    auto* sizeText =
        new QLabel(QString::number(static_cast<double>(size) / kBytesPerMegabyte, 'f', 2) + " " + Text("Mb"));
    sizeText->setObjectName("1341");
    progress->setObjectName("1288");
    progress->setRange(0, 1000);
    progress->setValue(0);
    auto* buttons = new QDialogButtonBox;
    cancel = AddButton(*buttons, "Cancel", QDialogButtonBox::RejectRole, 2);
    cancel->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialogDownload::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(path);
    layout->addWidget(sizeText);
    layout->addWidget(progress);
    layout->addWidget(buttons);
    setMinimumWidth(380);

    // A target that cannot be written closes the dialog without a word: only the connection has a message.
    if (!file.open(QIODevice::WriteOnly)) {
        failed = true;
        QMetaObject::invokeMethod(
            this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
        return;
    }
    reply = network.get(MakeRequest(address));
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        connected = true;
        cancel->setEnabled(true);
        setWindowTitle(Text("Internet Title"));
    });
    connect(reply, &QNetworkReply::readyRead, this, &CDialogDownload::OnData);
    connect(reply, &QNetworkReply::finished, this, &CDialogDownload::OnFinished);
}

CDialogDownload::~CDialogDownload()
{
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    file.cancelWriting();
}

void CDialogDownload::OnData()
{
    const QByteArray block = reply->readAll();
    received += block.size();
    // More than was announced is not what was offered.
    if (received > size || file.write(block) != block.size()) {
        failed = true;
        reply->abort();
        return;
    }
    progress->setValue(static_cast<int>(received * 1000 / size));
}

void CDialogDownload::OnFinished()
{
    if (!failed)
        OnData();
    const bool broken = !failed && reply->error() != QNetworkReply::NoError;
    const bool complete = !failed && !broken && received == size;
    reply->deleteLater();
    reply = nullptr;
    if (complete && file.commit()) {
        accept();
        return;
    }
    file.cancelWriting();
    // Only a connection that broke has a message: a file of another length than announced, or one that cannot be
    // written, ends as Cancel does.
    if (broken)
        GetPrompts().ShowError(Text("Internet Error"));
    QDialog::reject();
}

void CDialogDownload::reject()
{
    if (!connected)
        return;
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
    file.cancelWriting();
    QDialog::reject();
}

NewsBrowser::NewsBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& link) {
        if (IsWebAddress(link))
            OpenWithDesktop(link);
    });
}

QVariant NewsBrowser::loadResource(int /*type*/, const QUrl& /*name*/)
{
    return {};
}

CDialogNews::CDialogNews(const NEWS_ITEM& item, QWidget* parent) : QDialog(parent)
{
    setObjectName("445");
    setWindowTitle(Text("Last news"));
    auto* browser = new NewsBrowser;
    browser->setObjectName("1368");
    browser->setHtml(MakeNewsPage(item));
    auto* buttons = new QDialogButtonBox;
    AddButton(*buttons, "Close news", QDialogButtonBox::RejectRole, 2);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    resize(480, 360);
}

}  // namespace Zuverida
