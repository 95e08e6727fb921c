// Keeps the engine library non-empty while its folders fill up.
namespace engine {
int engineAnchor() { return 0; }
}
