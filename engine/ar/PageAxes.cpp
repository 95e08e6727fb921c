#include "engine/ar/PageAxes.h"

namespace engine {

LocalPose pageInCamera(const double r[9], const double t[3], float scale) {
    // Camera: flip y (F = diag(1, -1, 1)). Page: engine (x, y, z) is OpenCV's (x, -z, -y) (G).
    // M = F R G keeps a proper rotation, as both flips together keep the handedness.
    static constexpr double F[3] = {1, -1, 1};
    static constexpr double G[9] = {1, 0, 0, 0, 0, -1, 0, -1, 0};
    double m[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += r[i * 3 + k] * G[k * 3 + j];
            m[i * 3 + j] = F[i] * s;
        }
    glm::mat3 basis;  // glm is column-major: basis[column][row]
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) basis[j][i] = static_cast<float>(m[i * 3 + j]);
    LocalPose pose;
    pose.position = Vec3(static_cast<float>(t[0]), static_cast<float>(-t[1]), static_cast<float>(t[2])) * scale;
    pose.rotation = glm::normalize(glm::quat_cast(basis));
    return pose;
}

} // namespace engine
