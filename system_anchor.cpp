// Keeps the system library non-empty while its subsystem folders fill up.
namespace meadow {
int systemAnchor() { return 0; }
}
