#pragma once
// The camera source named on the command line or in a driver script, as the camera choice takes
// it: "none" and device paths as they are; a relative picture or movie file found from the
// working folder, else in the content folder ("Camera/pupil.png").
#include <string>

namespace app {

std::string resolveCameraSource(const std::string& text);

} // namespace app
