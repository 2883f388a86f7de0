#include "editor/export/export_run.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/document/document_files.h"
#include "editor/export/export_settings.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "engine/base/file_names.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "engine/pictures/file_types.h"
#include "engine/runtime/state/emitter_timing.h"
#include "platform/media/video_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>

namespace Zuverida {
namespace {

constexpr double kLengthWithoutEmitter = 10000;
/// Keeps a time such as 0.1 s x 30 from falling just short of its frame.
constexpr double kTimeTolerance = 1e-4;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

bool IsWritten(const IMAGE_FORMAT& type, std::string_view extension)
{
    if (type.kind == MediaKind::Model)
        return false;
    if (type.kind == MediaKind::Video)
        return ToQt(std::string(extension)).compare("avi", Qt::CaseInsensitive) == 0;
    return type.fileFormat.has_value();
}

/// Nothing for a type that the export cannot write: a model, a video other than AVI, or a picture that we only read.
const IMAGE_FORMAT* FindOutputType(const QString& path)
{
    const std::string extension = GetFileExtension(ToUtf8(path));
    const IMAGE_FORMAT* type = ImageFormatTable::Find(extension);
    return type && IsWritten(*type, extension) ? type : nullptr;
}

/// The size of a page, or an error.
std::variant<QSize, QString> GetPageSize(const ExportConfigSettings& settings, QSize frame)
{
    switch (settings.atlasMode) {
    case AtlasMode::None:
        return QSize();
    case AtlasMode::BySize:
        if (settings.atlasWidth / frame.width() * (settings.atlasHeight / frame.height()) < 1)
            return Text("Too small atlas") + " " +
                   Text("Export frame off page")
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(settings.atlasWidth)
                       .arg(settings.atlasHeight);
        return QSize(settings.atlasWidth, settings.atlasHeight);
    case AtlasMode::ByFrames:
        break;
    }
    const std::int64_t width = std::int64_t{frame.width()} * settings.atlasColumns;
    const std::int64_t height = std::int64_t{frame.height()} * settings.atlasRows;
    if (!IsAcceptableImageSize(width, height))
        return Text("Too large atlas").arg(width).arg(height);
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

/// The offset that puts the emitter in the middle of a frame, as a user centres it in the export dialog's preview.
QPoint FrameTheEmitter(const ShownScene& scene, QSize frame)
{
    const SceneView view(scene, frame);
    if (!view.ownerPoint)
        return {};
    return (view.centre - *view.ownerPoint).toPoint();
}

/// While it lives, SIGTERM and SIGINT ask the export to stop, so that it can take back what it wrote.
class StopSignals {
public:
    StopSignals()
    {
        savedTerm = std::signal(SIGTERM, Request);
        savedInt = std::signal(SIGINT, Request);
    }
    ~StopSignals()
    {
        std::signal(SIGTERM, savedTerm);
        std::signal(SIGINT, savedInt);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool IsRequested() { return requested != 0; }

private:
    static void Request(int) { requested = 1; }

    static inline volatile std::sig_atomic_t requested = 0;
    void (*savedTerm)(int);
    void (*savedInt)(int);
};

int PrintError(const QString& text, int code)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    return code;
}

/// An item by its path from the root ("\fires\torch" or "fires/torch"), or by its name anywhere.
CItem2* FindItem(const CFolder& folder, const QStringList& path, bool anywhere)
{
    for (const std::shared_ptr<CItem2>& child : folder.Children()) {
        const bool matches = ToQt(child->name) == path.front();
        if (matches && path.size() == 1)
            return child.get();
        const auto* inner = dynamic_cast<const CFolder*>(child.get());
        if (!inner)
            continue;
        if (matches)
            if (CItem2* found = FindItem(*inner, path.mid(1), false))
                return found;
        if (anywhere)
            if (CItem2* found = FindItem(*inner, path, true))
                return found;
    }
    return nullptr;
}

std::optional<QSize> ParseSize(const QString& text)
{
    static const QRegularExpression pattern("^(\\d{1,5})[xX](\\d{1,5})$");
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<std::uint32_t> ParseCodec(const QString& text)
{
    if (text.compare("none", Qt::CaseInsensitive) == 0)
        return 0;
    const QByteArray code = text.toLatin1();
    if (code.size() != 4)
        return std::nullopt;
    const char name[5] = {code[0], code[1], code[2], code[3], 0};
    return FindVideoCodec(MakeFourCc(name)) ? std::optional(MakeFourCc(name)) : std::nullopt;
}

void SetRate(ExportConfigSettings& settings, int rate)
{
    settings.rateStandard = rate == 30   ? RateStandard::Ntsc
                            : rate == 25 ? RateStandard::Pal
                            : rate == 24 ? RateStandard::Secam
                                         : RateStandard::Custom;
    settings.customRate = static_cast<std::uint32_t>(rate);
}

/// Why a frame of this size cannot be written, or nothing.
std::optional<QString> CheckFrameSize(QSize size)
{
    if (size.width() < ExportConfigSettings::kMinFrameSide || size.height() < ExportConfigSettings::kMinFrameSide)
        return Text("Export small size").arg(ExportConfigSettings::kMinFrameSide);
    if (!IsAcceptableImageSize(size.width(), size.height()))
        return Text("Export bad size").arg(size.width()).arg(size.height());
    return std::nullopt;
}

/// What the command line asked for beyond the settings.
struct CommandOptions {
    std::optional<double> start, end;
    /// The atlas option given, if any.
    QString atlasOption;
    /// The alpha option given, if any, and whether a codec was given.
    QString alphaOption;
    bool codecGiven = false;
};

/// Applies one option with a value. Answers why it was refused: empty for one that is not understood at all.
std::optional<QString> ApplyOption(ExportConfigSettings& settings, CommandOptions& command, const QString& option,
                                   const QString& value)
{
    if (option == "--size") {
        const std::optional<QSize> size = ParseSize(value);
        if (!size)
            return QString();
        if (std::optional<QString> why = CheckFrameSize(*size))
            return why;
        settings.width = size->width();
        settings.height = size->height();
    } else if (option == "--rate") {
        bool whole = false;
        const int rate = value.toInt(&whole);
        if (!whole || rate < 1 || rate > ExportConfigSettings::kMaxCustomRate)
            return Text("Export bad rate").arg(ExportConfigSettings::kMaxCustomRate);
        SetRate(settings, rate);
    } else if (option == "--start" || option == "--end") {
        bool number = false;
        const double seconds = value.toDouble(&number);
        if (!number || !std::isfinite(seconds) || seconds < 0)
            return QString();
        (option == "--start" ? command.start : command.end) = seconds;
    } else if (option == "--codec") {
        const std::optional<std::uint32_t> codec = ParseCodec(value);
        if (!codec)
            return QString();
        if (*codec == 0)
            settings.codec.reset();
        else
            settings.codec = VideoCompressOptions{.type = MakeFourCc("vids"), .handler = *codec};
        command.codecGiven = true;
    } else if (option == "--atlas-size" || option == "--atlas-frames") {
        const std::optional<QSize> size = ParseSize(value);
        if (!size)
            return QString();
        if (option == "--atlas-size") {
            // The sides that the dialog offers, and the only ones that the pages are made in.
            const auto& sides = ExportConfigSettings::kAtlasSides;
            if (std::ranges::find(sides, size->width()) == sides.end() ||
                std::ranges::find(sides, size->height()) == sides.end())
                return Text("Export bad atlas size");
            settings.atlasMode = AtlasMode::BySize;
            settings.atlasWidth = size->width();
            settings.atlasHeight = size->height();
        } else {
            if (size->width() < 1 || size->height() < 1 || size->width() > ExportConfigSettings::kMaxCells ||
                size->height() > ExportConfigSettings::kMaxCells)
                return QString();
            settings.atlasMode = AtlasMode::ByFrames;
            settings.atlasColumns = size->width();
            settings.atlasRows = size->height();
        }
        command.atlasOption = option;
    } else {
        return QString();
    }
    return std::nullopt;
}

/// Applies the options that follow the three names. Answers, for one that is refused, the message for the user.
std::optional<QString> ApplyOptions(ExportConfigSettings& settings, QStringList options, CommandOptions& command)
{
    while (!options.isEmpty()) {
        const QString option = options.takeFirst();
        if (option == "--alpha") {
            settings.saveAlpha = true;
            command.alphaOption = option;
            continue;
        }
        if (option == "--brightness-alpha") {
            settings.saveAlpha = settings.alphaWithoutIntense = true;
            command.alphaOption = option;
            continue;
        }
        if (options.isEmpty())
            return Text("Export bad option").arg(option);
        const QString value = options.takeFirst();
        if (const std::optional<QString> why = ApplyOption(settings, command, option, value))
            return why->isEmpty() ? Text("Export bad option").arg(option + " " + value)
                                  : option + " " + value + ": " + *why;
    }
    return std::nullopt;
}

/// Whether the settings and options fit the output: a type that the export writes, and no atlas for a video.
std::optional<QString> CheckOutput(const ExportConfigSettings& settings, const CommandOptions& command)
{
    const IMAGE_FORMAT* type = FindOutputType(ToQt(settings.fileName));
    if (!type)
        return DescribeBadOutputType();
    if (type->kind == MediaKind::Video && !command.atlasOption.isEmpty())
        return Text("Export atlas of video").arg(command.atlasOption);
    if (type->kind != MediaKind::Video && command.codecGiven)
        return Text("Export codec of pictures");
    if (!type->alpha && !command.alphaOption.isEmpty())
        return Text("Export alpha not held").arg(command.alphaOption, ToQt(GetFileExtension(settings.fileName)));
    // The command line has no atlas but what its options ask for.
    const std::variant<QSize, QString> page = GetPageSize(settings, QSize(settings.width, settings.height));
    if (const auto* why = std::get_if<QString>(&page))
        return *why;
    if (const QString why = CheckEvenFrameSize(settings); !why.isEmpty())
        return why;
    return std::nullopt;
}

}  // namespace

double GetPlayLength(const CDoruvEmitter& emitter)
{
    const double length = emitter.HasEmitters() ? GetGroupDuration(emitter) : 0;
    return length > 0 && std::isfinite(length) ? length : kLengthWithoutEmitter;
}

int TimeToFrame(double seconds, int rate, double lengthSeconds)
{
    const double frame = seconds * rate - (seconds >= lengthSeconds ? 1 : 0);
    return std::max(0, static_cast<int>(std::floor(frame + kTimeTolerance)));
}

ExportPlan PlanExport(const ExportConfigSettings& settings, bool canHoldAtlas)
{
    ExportPlan plan;
    const QString path = ToQt(settings.fileName);
    const IMAGE_FORMAT* type = FindOutputType(path);
    if (!type) {
        plan.error = DescribeBadOutputType();
        return plan;
    }

    RecorderSettings& recorder = plan.recorder;
    recorder.path = path;
    recorder.writeVideo = type->kind == MediaKind::Video;
    recorder.alphaChannel = settings.saveAlpha && type->alpha;
    recorder.whiteBackground = recorder.alphaChannel && settings.alphaWithoutIntense;
    recorder.codec = recorder.writeVideo ? settings.GetCodecHandler() : 0;
    recorder.frameRate = settings.GetRate();
    recorder.frameSize = QSize(settings.width, settings.height);
    recorder.fieldOrder = settings.fieldOrder;
    recorder.firstFrame = static_cast<int>(settings.startFrame);
    recorder.lastFrame = settings.singleFrame      ? recorder.firstFrame
                         : settings.toLastParticle ? RecorderSettings::kUntilTheEnd
                                                   : static_cast<int>(settings.endFrame);
    if (!IsAcceptableImageSize(settings.width, settings.height)) {
        plan.error = Text("Export error") + ": " + Text("Export bad size").arg(settings.width).arg(settings.height);
        return plan;
    }
    if (recorder.frameRate < 1 || (recorder.writeVideo && !FindVideoCodec(recorder.codec))) {
        plan.error = Text("Export error") + ": " +
                     Text(recorder.frameRate < 1 ? "Export bad video format" : "Export codec not offered");
        return plan;
    }
    if (!recorder.writeVideo && canHoldAtlas) {
        const std::variant<QSize, QString> page = GetPageSize(settings, recorder.frameSize);
        if (const auto* error = std::get_if<QString>(&page)) {
            plan.error = *error;
            return plan;
        }
        recorder.pageSize = std::get<QSize>(page);
    }

    plan.firstOutput = MakeNumberedFileName(recorder, recorder.firstFrame);
    const QString folder = QFileInfo(plan.firstOutput).absolutePath();
    QString why;
    std::optional<QStringList> created = MakeDirectories(folder, &why);
    if (!created) {
        plan.error = DescribeMissingFolder(folder, why);
        return plan;
    }
    plan.createdFolders = std::move(*created);
    return plan;
}

QString DescribeBadOutputType()
{
    QStringList extensions;
    for (const IMAGE_FORMAT& type : ImageFormatTable::Rows())
        if (IsWritten(type, type.extensions.front()))
            extensions << "." + ToQt(std::string(type.extensions.front()));
    return Text("Bad File") + ": " + Text("Export types").arg(extensions.join(", "));
}

bool IsExportType(const QString& path)
{
    return FindOutputType(path) != nullptr;
}

bool CanCreateFile(const QString& path, QString* why)
{
    QFile file(path);
    if (file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    file.close();
    return file.remove();
}

std::optional<QStringList> MakeDirectories(const QString& path, QString* why)
{
    const auto fail = [why](const QString& folder, const QString& reason, const char* separator = ": ") {
        if (why)
            *why = QDir::toNativeSeparators(folder) + separator + reason;
        return std::nullopt;
    };
    QStringList missing;
    for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo(folder).isDir();) {
        const QString parent = QFileInfo(folder).path();
        if (QFileInfo::exists(folder))
            return fail(folder, Text("is not a folder"), " ");
        if (parent == folder)
            return fail(folder, ToQt(std::make_error_code(std::errc::no_such_file_or_directory).message()));
        missing.prepend(std::exchange(folder, parent));
    }
    QStringList created;
    for (const QString& folder : missing) {
        std::error_code error;
        if (!std::filesystem::create_directory(std::filesystem::path(ToUtf8(folder)), error) || error) {
            RemoveFolders(created);
            return fail(folder, ToQt(error ? error.message() : std::make_error_code(std::errc::file_exists).message()));
        }
        created << folder;
    }
    return created;
}

QString DescribeMissingFolder(const QString& folder, const QString& why)
{
    return Text("Directory") + " " + QDir::toNativeSeparators(folder) + " " + Text("does not exist") +
           (why.isEmpty() ? QString() : ": " + why);
}

QString CheckEvenFrameSize(const ExportConfigSettings& settings)
{
    const IMAGE_FORMAT* type = FindOutputType(ToQt(settings.fileName));
    const VideoCodec* codec = settings.codec ? FindVideoCodec(settings.GetCodecHandler()) : nullptr;
    if (!type || type->kind != MediaKind::Video || !codec || !codec->needsEvenSize ||
        (settings.width % 2 == 0 && settings.height % 2 == 0))
        return {};
    return Text("Export even size").arg(ToQt(codec->description)) + ": " +
           QString("%1 x %2").arg(settings.width).arg(settings.height);
}

void RemoveFolders(const QStringList& folders)
{
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        QDir().rmdir(*folder);
}

bool RecordScene(ShownScene& scene, SceneRenderer& renderer, const RecorderSettings& settings, QString* failure,
                 const std::function<bool()>& stopRequested)
{
    FrameRecorder recorder(settings, scene, renderer);
    while (recorder.Advance()) {
        if (stopRequested && stopRequested()) {
            if (failure)
                *failure = Text("Export stopped");
            return false;
        }
    }
    if (recorder.Finish())
        return true;
    if (failure)
        *failure = recorder.GetFailure();
    return false;
}

int RunExportCommand(const QStringList& arguments)
{
    if (arguments.size() < 3)
        return PrintError(Text("Export usage"), kBadUsage);
    const QString input = arguments[0];
    const QString emitterPath = arguments[1];

    ExportConfigSettings settings;
    settings.Load();
    settings.fileName = ToUtf8(QFileInfo(arguments[2]).absoluteFilePath());
    settings.atlasMode = AtlasMode::None;
    settings.singleFrame = settings.toLastParticle = false;
    CommandOptions command;
    if (const std::optional<QString> refused = ApplyOptions(settings, arguments.mid(3), command))
        return PrintError(*refused + "\n" + Text("Export usage"), kBadUsage);
    if (const std::optional<QString> refused = CheckOutput(settings, command))
        return PrintError(*refused, kBadUsage);
    if (command.start && command.end && *command.end < *command.start)
        return PrintError(Text("Export end before start").arg(*command.end).arg(*command.start), kBadUsage);

    CDoruvFileEditor file;
    if (const OpenResult opened = OpenEditorFile(file, input); !opened)
        return PrintError(DescribeOpenFailure(opened, input), kFailed);
    const QStringList path = emitterPath.split(QRegularExpression("[\\\\/]"), Qt::SkipEmptyParts);
    CItem2* item = path.isEmpty() ? nullptr : FindItem(file.Root(), path, path.size() == 1);
    ShownScene scene = item ? ShownScene(TreeNode{item}, file.Root()) : ShownScene();
    if (!scene.IsPlayable())
        return PrintError(Text("Export no emitter").arg(emitterPath), kFailed);

    const double length = GetPlayLength(scene.GetActiveEmitter()) / 1000;
    // The end of the effect itself gives its last frame; only a start beyond it has nothing to show.
    if (command.start && *command.start > length + kTimeTolerance)
        return PrintError(Text("Export start past end").arg(*command.start).arg(length), kBadUsage);
    settings.startTime = static_cast<float>(std::min(command.start.value_or(0), length));
    settings.endTime = static_cast<float>(std::clamp(command.end.value_or(length), double{settings.startTime}, length));
    settings.startFrame = static_cast<float>(TimeToFrame(settings.startTime, settings.GetRate(), length));
    settings.endFrame = static_cast<float>(
        std::max(TimeToFrame(settings.endTime, settings.GetRate(), length), static_cast<int>(settings.startFrame)));

    ExportPlan plan = PlanExport(settings);
    if (!plan)
        return PrintError(plan.error, kFailed);
    plan.recorder.offset = FrameTheEmitter(scene, plan.recorder.frameSize);
    SceneRenderer renderer;
    const StopSignals stop;
    if (QString failure; !RecordScene(scene, renderer, plan.recorder, &failure, StopSignals::IsRequested)) {
        RemoveFolders(plan.createdFolders);
        return PrintError(Text("Export error") + ": " + failure, kFailed);
    }
    std::printf("%s\n", qUtf8Printable(Text("Exported").arg(QDir::toNativeSeparators(plan.firstOutput))));
    return EXIT_SUCCESS;
}

}  // namespace Zuverida
