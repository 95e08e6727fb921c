// Keeps the test support library non-empty.
namespace testsupport {
int supportAnchor() { return 0; }
}
