#pragma once

#include "editor/online/news.h"
#include "editor/online/update_check.h"

#include <QDialog>
#include <QPointer>
#include <QSaveFile>
#include <QTextBrowser>

#include <functional>

#include <memory>
#include <optional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Zuverida {

/// Where the editor asks for a newer version and for news. Both are settings, empty unless the user gives them;
/// an empty address means that nothing is asked at all.
struct InternetAddresses {
    QString update;
    QString news;
};
InternetAddresses GetInternetAddresses();
void SetInternetAddresses(const InternetAddresses& addresses);

struct FileRequest;
/// The save dialog of a download from `address`: its file name, a filter of its extension alone ("EXE (*.exe)"), and
/// the desktop's folder for downloads.
FileRequest MakeDownloadRequest(const QUrl& address);

/// The background task that looks once a run for a newer version and then for news, and offers them while the user
/// leaves the editor alone. It works on the user-interface thread: the requests run in its event loop, and their
/// answers arrive as signals. `Step` is called every few seconds.
class CInternetPublic : public QObject {
    Q_OBJECT

public:
    enum Stage { kCheckUpdate, kOfferUpdate, kCheckNews, kShowNews, kDone };

    /// `window` is the main window, in front of which offers are shown.
    explicit CInternetPublic(QWidget& window);
    ~CInternetPublic() override;

    void Step();
    int GetStage() const { return stage; }
    bool IsBusy() const { return busy; }
    /// Null until the first request.
    QNetworkAccessManager* GetNetwork() const { return network; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartUpdateCheck();
    void StartNewsCheck();
    void OfferUpdate();
    void ShowNews();
    void Download();
    /// Gets the address, and hands the body to `done`, or nothing after any failure.
    void Fetch(const QUrl& address, std::function<void(std::optional<QByteArray>)> done);
    void NextStage();
    bool IsUserAway() const;

    QWidget& window;
    QNetworkAccessManager* network = nullptr;
    int stage = kCheckUpdate;
    bool busy = false;
    bool userActive = false;
    std::optional<UpdateDescription> update;
    std::optional<NEWS_ITEM> news;
    std::unique_ptr<CNews> seenNews;
};

/// Shows a web page or a folder with the desktop's programs. Tests put their own in its place; null restores it.
using DesktopOpener = std::function<void(const QUrl&)>;
void SetDesktopOpener(DesktopOpener opener);
void OpenWithDesktop(const QUrl& url);

/// Makes the task for the main window, with the timer that steps it every 5 seconds.
CInternetPublic& StartInternetChecks(QWidget& window);

/// Offers a newer version: download, visit the web site, later or never. `GetChoice` is 0 after Cancel.
class CVersionDetect : public QDialog {
public:
    explicit CVersionDetect(QWidget* parent = nullptr);
    std::int32_t GetChoice() const;

private:
    QRadioButton* choices[4] = {};
};

/// Fetches a file into the path that the user chose, with progress. It ends with OK only when exactly the
/// announced number of bytes came; otherwise nothing is left at the path, and only a broken connection is told.
class CDialogDownload : public QDialog {
public:
    CDialogDownload(QNetworkAccessManager& network, const QUrl& address, std::int64_t size, const QString& target,
                    QWidget* parent = nullptr);
    ~CDialogDownload() override;

    /// Ignored until the server has answered.
    void reject() override;

private:
    void OnData();
    void OnFinished();

    std::int64_t size;
    std::int64_t received = 0;
    QSaveFile file;
    QPointer<QNetworkReply> reply;
    bool connected = false;
    bool failed = false;
    QProgressBar* progress;
    QPushButton* cancel;
};

/// A page viewer that loads nothing: no pictures, no files and no scripts; links go to the desktop's browser, and
/// only http and https links.
class NewsBrowser : public QTextBrowser {
public:
    explicit NewsBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

/// Shows one news item.
class CDialogNews : public QDialog {
public:
    CDialogNews(const NEWS_ITEM& item, QWidget* parent = nullptr);
};

}  // namespace Zuverida
