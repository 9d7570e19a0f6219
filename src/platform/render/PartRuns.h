// Which runs of a merged mesh's indices one view draws (internal to the renderer).
#pragma once

#include "platform/geometry/MeshData.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace moto {

/// The parts of a merged mesh in sight, as few runs of indices as is worth it: a stretch of track
/// is then drawn without the pieces behind the camera or beside the view, yet neighbouring pieces
/// in sight still go in one draw. Kept between frames, so a steady frame allocates nothing.
class PartRuns {
public:
    struct Run {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    /// Parts skipped between two runs cost less to draw than a draw of their own below this many
    /// indices: the runs are joined over them.
    static constexpr std::uint32_t kJoinBelow = 3 * 256;

    /// `seen(centre, radius)` says whether a part is worth drawing, with its sphere in the world
    /// (`model` takes mesh space there, `scale` its largest axis scale).
    template <class Seen>
    const std::vector<Run>& find(const std::vector<MeshPart>& parts, const glm::mat4& model, float scale,
                                 Seen&& seen) {
        runs_.clear();
        for (const MeshPart& p : parts) {
            if (p.indexCount == 0) continue;
            const glm::vec3 centre = glm::vec3(model * glm::vec4(p.centre, 1.0f));
            if (!seen(centre, p.radius * scale)) continue;
            if (!runs_.empty()) {
                Run& last = runs_.back();
                const std::uint32_t end = last.firstIndex + last.indexCount;
                if (p.firstIndex >= end && p.firstIndex - end < kJoinBelow) {
                    last.indexCount = p.firstIndex + p.indexCount - last.firstIndex;
                    continue;
                }
            }
            runs_.push_back({p.firstIndex, p.indexCount});
        }
        return runs_;
    }

private:
    std::vector<Run> runs_;
};

}  // namespace moto
