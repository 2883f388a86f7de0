#pragma once

#include "engine/base/math.h"
#include "engine/pictures/image_file.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <sstream>

namespace Zuverida {

/// What the game in host/library_host.c saw of an exported effect.
struct HostRun {
    struct Page {
        int number = 0;
        std::string file;
        std::string path;
        int width = 0;
        int height = 0;
        bool found = false;
    };
    struct Particle {
        float x = 0, y = 0, z = 0, size = 0;
        std::uint32_t colour = 0;
    };
    struct Vertex {
        int page = -1;
        float u = 0, v = 0;
        VECTOR3 position;
    };

    int atlases = 0;
    std::vector<Page> pages;
    std::vector<Particle> particles;
    /// Six for each quad.
    std::vector<Vertex> vertices;
};

/// Plays the emitter for `steps` steps of `milliseconds` each.
inline HostRun RunLibraryHost(const std::string& effect, const std::string& emitter, double milliseconds, int steps)
{
    QProcess host;
    host.start(ZUVERIDA_LIBRARY_HOST, {QString::fromStdString(effect), QString::fromStdString(emitter),
                                       QString::number(milliseconds), QString::number(steps)});
    EXPECT_TRUE(host.waitForFinished(60'000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

    HostRun run;
    std::istringstream lines(host.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "atlases") {
            fields >> run.atlases;
        } else if (kind == "page") {
            HostRun::Page& page = run.pages.emplace_back();
            std::string found;
            fields >> page.number >> page.file >> page.path >> page.width >> page.height >> found;
            page.found = found == "found";
        } else if (kind == "particle") {
            HostRun::Particle& particle = run.particles.emplace_back();
            fields >> particle.x >> particle.y >> particle.z >> particle.size >> std::hex >> particle.colour;
        } else if (kind == "vertex") {
            HostRun::Vertex& vertex = run.vertices.emplace_back();
            fields >> vertex.page >> vertex.u >> vertex.v >> vertex.position.x >> vertex.position.y >>
                vertex.position.z;
        }
    }
    return run;
}

/// The colours of a page, where a quad's texture coordinates put its picture: the middle of the left and of the right
/// edge, one pixel inside.
inline std::pair<std::uint32_t, std::uint32_t> SampleQuadEdges(const DORUV_IMAGE& page,
                                                               std::span<const HostRun::Vertex> quad)
{
    float left = 1, right = 0, top = 1, bottom = 0;
    for (const HostRun::Vertex& vertex : quad) {
        left = std::min(left, vertex.u);
        right = std::max(right, vertex.u);
        top = std::min(top, vertex.v);
        bottom = std::max(bottom, vertex.v);
    }
    const int y = static_cast<int>((top + bottom) / 2 * static_cast<float>(page.Height()));
    const int x0 = static_cast<int>(left * static_cast<float>(page.Width())) + 1;
    const int x1 = static_cast<int>(right * static_cast<float>(page.Width())) - 2;
    return {page.GetPixel(x0, y), page.GetPixel(x1, y)};
}

/// Red on the left, blue on the right.
inline DORUV_IMAGE MakeTwoColourPicture(int width, int height)
{
    DORUV_IMAGE image(width, height, PixelFormat::Bgra);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
    return image;
}

}  // namespace Zuverida
