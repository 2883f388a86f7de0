#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/prompts.h"
#include "editor/online/internet_public.h"
#include "editor/online/news.h"
#include "platform/render/display_sizes.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/slow_build.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <map>

// Last, for the macros that Xlib defines.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Zuverida {
namespace {

/// Another program on the display, with a window that takes the focus from the editor; while it announces itself as
/// the window manager, as one does, the display counts as having one.
class OtherProgram {
public:
    OtherProgram()
        : display(XOpenDisplay(nullptr)),
          window(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0)),
          check(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False))
    {
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~OtherProgram()
    {
        Announce(false);
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void TakeFocus() { GiveFocus(window); }
    /// As the user's click would; a request of the editor's own may come with an older time, which loses.
    void GiveFocus(Window to)
    {
        XSetInputFocus(display, to, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    void Announce(bool announce)
    {
        for (const Window on : {DefaultRootWindow(display), window}) {
            if (announce)
                XChangeProperty(display, on, check, XA_WINDOW, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&window), 1);
            else
                XDeleteProperty(display, on, check);
        }
        XSync(display, False);
    }

private:
    Display* display;
    Window window;
    Atom check;
};

/// An HTTPS server on the loopback address with a certificate of its own, which the test trusts.
class LoopbackServer : public QTcpServer {
public:
    struct Answer {
        QByteArray body;
        /// Bytes left out of what the header announces.
        int missing = 0;
    };

    LoopbackServer(const QSslCertificate& certificate, const QSslKey& key) : certificate(certificate), key(key)
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
    }

    QString Address(const QString& path) const
    {
        return QString("https://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }

    std::map<QString, Answer> answers;
    QStringList requests;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] { Serve(*socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    void Serve(QSslSocket& socket)
    {
        pending += socket.readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(pending.split(' ').value(1)).mid(1);
        pending.clear();
        requests << path;
        const auto found = answers.find(path);
        if (found == answers.end()) {
            socket.write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            const Answer& answer = found->second;
            socket.write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(answer.body.size()) + "\r\n\r\n");
            socket.write(answer.body.left(answer.body.size() - answer.missing));
        }
        socket.disconnectFromHost();
    }

    QSslCertificate certificate;
    QSslKey key;
    QByteArray pending;
};

class InternetCheck : public EditorWindowTest {
protected:
    static void SetUpTestSuite()
    {
        // A certificate for 127.0.0.1, made afresh, that the editor's connections trust.
        const QString made = ToQt(keys->Path());
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                  made + "key.pem", "-out", made + "cert.pem"});
        ASSERT_TRUE(openssl.waitForFinished(60'000));
        QFile certificateFile(made + "cert.pem"), keyFile(made + "key.pem");
        ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        certificate.emplace(&certificateFile);
        key.emplace(&keyFile, QSsl::Rsa);
        ASSERT_FALSE(certificate->isNull() || key->isNull());
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificate(*certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        for (const QString& file : {GetUpdateStatePath(), GetNewsSeenPath(), GetLocalNewsPath()})
            QFile::remove(file);
        SetDesktopOpener([this](const QUrl& url) { opened << url; });
        server.answers["update.txt"] = {"Version = 9.50\n"
                                        "url=" +
                                        server.Address("Setup.ZIP").toUtf8() +
                                        "\n"
                                        "WWW =" +
                                        server.Address("Home").toUtf8() +
                                        "\n"
                                        "size=300000\n"};
        server.answers["Setup.ZIP"] = {QByteArray(300000, 'z')};
        server.answers["feed.xml"] = {"<rss><channel><item><title>Sparks &amp; &lt;b&gt;smoke&lt;/b&gt;</title>"
                                      "<description>&lt;a href=\"file:///etc/passwd\"&gt;local&lt;/a&gt; "
                                      "&lt;a href=\"" +
                                      server.Address("more").toUtf8() +
                                      "\"&gt;more&lt;/a&gt;"
                                      "</description></item></channel></rss>"};
    }

    void TearDown() override { SetDesktopOpener(nullptr); }

    /// A task of its own, as a fresh run of the editor starts it.
    std::unique_ptr<CInternetPublic> StartTask() { return std::make_unique<CInternetPublic>(frame); }

    /// Ticks until the stage is reached, as the timer would, with `answer` working the first dialog it opens.
    void StepTo(CInternetPublic& task, int stage, const std::function<void(QDialog&)>& answer = {})
    {
        Answering(answer, [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    if (task.GetStage() < stage)
                        task.Step();
                    return task.GetStage() >= stage;
                },
                20'000));
        });
    }

    static void Choose(QDialog& dialog, int id)
    {
        auto* choice = dialog.findChild<QRadioButton*>(QString::number(id));
        ASSERT_TRUE(choice);
        QTest::mouseClick(choice, Qt::LeftButton, {}, {6, choice->height() / 2});
        QTest::mouseClick(dialog.findChild<QWidget*>("1"), Qt::LeftButton);
    }

    void UseAddresses() { SetInternetAddresses({server.Address("update.txt"), server.Address("feed.xml")}); }

    static inline std::unique_ptr<TemporaryFolder> keys = std::make_unique<TemporaryFolder>();
    static inline std::optional<QSslCertificate> certificate;
    static inline std::optional<QSslKey> key;
    LoopbackServer server{*certificate, *key};
    QList<QUrl> opened;
};

TEST_F(InternetCheck, WithTheDefaultSettingsNothingIsAsked)
{
    EXPECT_EQ(GetInternetAddresses().update, "");
    const auto task = StartTask();
    StepTo(*task, CInternetPublic::kDone);
    EXPECT_EQ(task->GetNetwork(), nullptr);
    EXPECT_TRUE(server.requests.isEmpty());
    // The main window's own task has no network either.
    for (const auto* own : frame.findChildren<CInternetPublic*>())
        EXPECT_EQ(own->GetNetwork(), nullptr);
}

TEST_F(InternetCheck, OffersANewerVersionAndDownloadsItWithProgressIntoTheChosenFolder)
{
    UseAddresses();
    user.paths = {Path("Setup.ZIP")};
    const auto task = StartTask();
    StepTo(*task, CInternetPublic::kOfferUpdate);
    EXPECT_EQ(server.requests, QStringList("update.txt"));

    // The bar of the download's dialog, as it fills.
    QList<int> seenProgress;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* bar = top->findChild<QProgressBar*>("1288"); bar && top->isVisible())
                if (seenProgress.isEmpty() || seenProgress.back() != bar->value())
                    seenProgress << bar->value();
    });
    watch.start(0);
    StepTo(*task, CInternetPublic::kCheckNews, [&](QDialog& offer) {
        EXPECT_EQ(offer.objectName(), "314");
        Choose(offer, 1342);
    });
    EXPECT_EQ(server.requests.value(1), "Setup.ZIP");
    QFile downloaded(Path("Setup.ZIP"));
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), QByteArray(300000, 'z'));
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(QFileInfo(Path("Setup.ZIP")).absolutePath())}));
    EXPECT_EQ(user.messages, QStringList(Text("Internet Downloaded")));
    ASSERT_FALSE(seenProgress.isEmpty());
    EXPECT_EQ(seenProgress.back(), 1000);
    EXPECT_EQ(UpdateChoice::Load().state, UpdateChoice::Download);
}

TEST_F(InternetCheck, ADownloadThatFallsShortLeavesNothing)
{
    UseAddresses();
    server.answers["Setup.ZIP"].missing = 5;
    user.paths = {Path("Setup.ZIP")};
    const auto task = StartTask();
    StepTo(*task, CInternetPublic::kOfferUpdate);
    StepTo(*task, CInternetPublic::kCheckNews, [&](QDialog& offer) { Choose(offer, 1342); });
    EXPECT_EQ(user.errors, QStringList(Text("Internet Error")));
    EXPECT_FALSE(QFile::exists(Path("Setup.ZIP")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(InternetCheck, AWholeFileOfAnotherLengthThanAnnouncedEndsTheDownloadSilently)
{
    UseAddresses();
    // The server sends all that it has, but that is not the size that the description gave.
    for (const int length : {299995, 300005}) {
        server.answers["Setup.ZIP"] = {QByteArray(length, 'z')};
        user.paths = {Path("Setup.ZIP")};
        const auto task = StartTask();
        StepTo(*task, CInternetPublic::kOfferUpdate);
        StepTo(*task, CInternetPublic::kCheckNews, [&](QDialog& offer) { Choose(offer, 1342); });
        EXPECT_EQ(server.requests.back(), "Setup.ZIP");
        EXPECT_TRUE(user.errors.isEmpty()) << length;
        EXPECT_FALSE(QFile::exists(Path("Setup.ZIP"))) << length;
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(InternetCheck, ATargetThatCannotBeWrittenEndsTheDownloadSilently)
{
    UseAddresses();
    user.paths = {Path("missing/Setup.ZIP")};
    const auto task = StartTask();
    StepTo(*task, CInternetPublic::kOfferUpdate);
    StepTo(*task, CInternetPublic::kCheckNews, [&](QDialog& offer) { Choose(offer, 1342); });
    EXPECT_TRUE(user.errors.isEmpty());
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(InternetCheck, LaterWaitsThreeDaysAndNeverStopsAsking)
{
    UseAddresses();
    const auto first = StartTask();
    StepTo(*first, CInternetPublic::kOfferUpdate);
    StepTo(*first, CInternetPublic::kCheckNews, [&](QDialog& offer) { Choose(offer, 1345); });
    const UpdateChoice later = UpdateChoice::Load();
    EXPECT_EQ(later.state, UpdateChoice::Later);
    EXPECT_LE(std::abs(later.time - QDateTime::currentSecsSinceEpoch()), 5);

    const auto countUpdateRequests = [&] {
        const auto task = StartTask();
        StepTo(*task, CInternetPublic::kOfferUpdate);
        return server.requests.count("update.txt");
    };
    EXPECT_EQ(countUpdateRequests(), 1);
    UpdateChoice{UpdateChoice::Later, QDateTime::currentSecsSinceEpoch() - UpdateChoice::kLaterSeconds + 60}.Save();
    EXPECT_EQ(countUpdateRequests(), 1);
    UpdateChoice{UpdateChoice::Later, QDateTime::currentSecsSinceEpoch() - UpdateChoice::kLaterSeconds - 1}.Save();
    EXPECT_EQ(countUpdateRequests(), 2);
    UpdateChoice{UpdateChoice::Never, QDateTime::currentSecsSinceEpoch() - 1'000'000}.Save();
    EXPECT_EQ(countUpdateRequests(), 2);
}

TEST_F(InternetCheck, TheOfferWaitsWhileAnotherProgramHasTheFocus)
{
    UseAddresses();
    OtherProgram other;
    const auto focusLeft = [&] {
        other.TakeFocus();
        return QTest::qWaitFor([] { return !QApplication::activeWindow(); });
    };
    {
        const auto task = StartTask();
        StepTo(*task, CInternetPublic::kOfferUpdate);
        other.Announce(true);
        ASSERT_TRUE(Gpu::HasWindowManager());
        ASSERT_TRUE(focusLeft());
        // An offer made now would be closed at once, and the stage would have moved on.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(0);
        for (int tick = 0; tick < 10; ++tick) {
            task->Step();
            QTest::qWait(10);
        }
        closer.stop();
        EXPECT_EQ(task->GetStage(), CInternetPublic::kOfferUpdate);

        other.GiveFocus(frame.winId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame; }));
        StepTo(*task, CInternetPublic::kCheckNews, [&](QDialog& offer) { Choose(offer, 1345); });
    }
    // Without a window manager the focus may be nobody's, and the editor does not wait for it.
    QFile::remove(GetUpdateStatePath());
    other.Announce(false);
    ASSERT_FALSE(Gpu::HasWindowManager());
    const auto task = StartTask();
    StepTo(*task, CInternetPublic::kOfferUpdate);
    ASSERT_TRUE(focusLeft());
    bool offered = false;
    StepTo(*task, CInternetPublic::kCheckNews, [&](QDialog& offer) {
        offered = true;
        Choose(offer, 1345);
    });
    EXPECT_TRUE(offered);
    other.GiveFocus(frame.winId());
}

TEST_F(InternetCheck, ShowsTheNewsOnceAsTextWithOnlyWebLinks)
{
    UseAddresses();
    UpdateChoice{UpdateChoice::Never, 0}.Save();
    auto task = StartTask();
    StepTo(*task, CInternetPublic::kShowNews);
    StepTo(*task, CInternetPublic::kDone, [&](QDialog& news) {
        EXPECT_EQ(news.objectName(), "445");
        auto* browser = news.findChild<QTextBrowser*>("1368");
        ASSERT_TRUE(browser);
        EXPECT_TRUE(browser->toPlainText().startsWith("Sparks & <b>smoke</b>")) << browser->toPlainText().toStdString();
        for (const char* link : {"local", "more"}) {
            const QTextCursor found = browser->document()->find(link);
            ASSERT_FALSE(found.isNull()) << link;
            QTextCursor inside(found);
            inside.setPosition(found.selectionStart() + 1);
            const QPoint point = browser->cursorRect(inside).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
        }
        QTest::mouseClick(news.findChild<QWidget*>("2"), Qt::LeftButton);
    });
    EXPECT_EQ(opened, QList<QUrl>({QUrl(server.Address("more"))}));
    EXPECT_FALSE(QFile::exists(GetNewsSeenPath())) << "what was seen is written as the editor ends";
    task.reset();

    const auto again = StartTask();
    StepTo(*again, CInternetPublic::kDone);
    EXPECT_EQ(server.requests.count("feed.xml"), 2);
    EXPECT_EQ(CNews().GetSeen().size(), 1u);
}

// A feed of a megabyte may hold one title: laid out whole it blocked the editor for minutes.
TEST(News, ATitleOrATextOfAnyLengthIsCutToWhatTheWindowShows)
{
    const struct {
        NEWS_ITEM item;
        qsizetype title, text;  ///< What is left of each, with the ellipsis.
        bool titleCut;
    } cases[] = {
        {{std::string(900'000, 'T'), std::string(1 << 20, 'x')},
         kMostNewsTitleLength + 1,
         kMostNewsTextLength + 1,
         true},
        {{"Short", "Plain <b>text</b>"}, 5, 10, false},
        // A character of two code units is not cut in half.
        {{std::string(kMostNewsTitleLength - 1, 'T') + "\xF0\x9F\x94\xA5", "x"}, kMostNewsTitleLength, 1, true},
        {{std::string(kMostNewsTitleLength, 'T'), "x"}, kMostNewsTitleLength, 1, false},
    };
    for (const auto& test : cases) {
        QElapsedTimer clock;
        clock.start();
        CDialogNews dialog(test.item);
        dialog.show();
        QApplication::processEvents();
        auto* browser = dialog.findChild<QTextBrowser*>("1368");
        ASSERT_TRUE(browser);
        const QStringList lines = browser->toPlainText().split(QChar::ParagraphSeparator).join('\n').split('\n');
        EXPECT_LT(clock.elapsed(), 1000 * kSlowBuildFactor) << test.title;
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0].size(), test.title) << lines[0].left(20).toStdString();
        EXPECT_EQ(lines[1].size(), test.text);
        EXPECT_EQ(lines[0].endsWith(QChar(0x2026)), test.titleCut);
    }
}

TEST(Download, TheSaveDialogOffersTheFilesKindAndStartsAmongDownloads)
{
    const FileRequest request = MakeDownloadRequest(QUrl("https://example.invalid/files/Setup.exe"));
    EXPECT_EQ(request.name, "Setup.exe");
    EXPECT_EQ(request.extension, "exe");
    EXPECT_EQ(request.filter, "EXE (*.exe)");
    EXPECT_FALSE(request.startFolder.isEmpty());
    EXPECT_NE(request.startFolder, GetEditorOptions().GetLastFolder(FolderSlot::Effects));

    const FileRequest bare = MakeDownloadRequest(QUrl("https://example.invalid/files/setup"));
    EXPECT_EQ(bare.filter, "");
    EXPECT_EQ(bare.name, "setup");
}

TEST(UpdateDescription, KeepsTheCaseOfValuesAndReadsVersionsAsNumbers)
{
    const UpdateDescription read = ParseUpdateDescription(" Version = 3.60 \nURL=https://Host/Setup.EXE\nnothing\n"
                                                          "www=http://Host/Page\nsize=1000\nsize = 1200\n");
    EXPECT_EQ(read.version, "3.60");
    EXPECT_EQ(read.url, "https://Host/Setup.EXE");
    EXPECT_EQ(read.size, 1200);
    EXPECT_TRUE(OffersNewerVersion(read, "Ziridiriv 3D Version 3.54"));
    EXPECT_EQ(ReadVersionNumber("Ziridiriv 3D Version 3.54"), 3.54);
    EXPECT_TRUE(OffersNewerVersion(ParseUpdateDescription("version=3.60 beta\nurl=https://h/s.exe\nwww=http://h/\n"
                                                          "size=5"),
                                   "Ziridiriv 3D Version 3.54"));
    const std::pair<const char*, std::optional<double>> leading[] = {
        {"3.60", 3.60}, {"3.60.1", 3.60}, {"12.", 12}, {"4rc2", 4}, {"v3.60", std::nullopt}, {".5", std::nullopt},
    };
    for (const auto& [text, number] : leading)
        EXPECT_EQ(ReadLeadingDecimal(QString(text)), number) << text;

    const struct {
        const char* what;
        const char* text;
    } refused[] = {
        {"same version", "version=3.54\nurl=https://h/s.exe\nwww=http://h/\nsize=5"},
        {"no size", "version=4\nurl=https://h/s.exe\nwww=http://h/"},
        {"plain http installer", "version=4\nurl=http://h/s.exe\nwww=http://h/\nsize=5"},
        {"local web page", "version=4\nurl=https://h/s.exe\nwww=file:///etc\nsize=5"},
        // The offered number is the one that the value starts with.
        {"letter before the number", "version=v9.60\nurl=https://h/s.exe\nwww=http://h/\nsize=5"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(OffersNewerVersion(ParseUpdateDescription(r.text), "Ziridiriv 3d Version 3.54")) << r.what;
}

}  // namespace
}  // namespace Zuverida
