#pragma once
// A process over its file-size limit gets a signal that ends it at once. Ignored, the write
// fails with an error instead, which the store and the picture saves handle as a full disk.
namespace engine {

void ignoreFileSizeSignal();

} // namespace engine
