// The tracker on synthetic camera pictures of the book's pages: which page it finds and how close
// its corners come to the truth, over tilt, distance, defocus and motion blur; a far or steep page
// found by the later searches; pictures without a page; a sequence where the page leaves the
// picture and comes back; and where content lands on a curled page and on a flat one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "engine/ar/PageTracker.h"
#include "tests/support/SyntheticCamera.h"

namespace {

using engine::CameraIntrinsics;
using engine::PageDatabase;
using engine::PageState;
using engine::PageTracker;

// Pages count from 1 in the picture names and in the cases below, but from 0 in the tracker's
// lists: page n sits at index n - 1, so "Pagina4" is tracks()[3].
constexpr int kPages = 10;

std::shared_ptr<const PageDatabase> book() {
    static std::shared_ptr<const PageDatabase> trained = [] {
        auto db = std::make_shared<PageDatabase>();
        for (int i = 1; i <= kPages; ++i) {
            const std::string name = "Pagina" + std::to_string(i);
            EXPECT_TRUE(db->add({name, synthetic::loadPage(name), 0.20}).ok());
        }
        return db;
    }();
    return trained;
}

const CameraIntrinsics kCamera = CameraIntrinsics::assumed(640, 480);

synthetic::Camera cameraOn(int page, std::uint64_t deskSeed = 7) {
    // The 0.20 is the same size book() gives the database, so the picture and the tracker speak of
    // one page.
    return synthetic::Camera(synthetic::loadPage("Pagina" + std::to_string(page)), 0.20, kCamera,
                             synthetic::desk({640, 480}, deskSeed));
}

// Maps the page's own corners through its track's homography into picture pixels, ready to compare
// with the corners the synthetic camera reports. The page is an index from 0, and callers first
// make sure that it is Tracked, since only then does the homography describe this picture.
std::array<cv::Point2f, 4> trackedCorners(const PageTracker& tracker, int page) {
    const auto corners = tracker.pages().pages()[static_cast<std::size_t>(page)].corners();
    std::vector<cv::Point2f> c(corners.begin(), corners.end()), out;
    cv::perspectiveTransform(c, out, tracker.tracks()[static_cast<std::size_t>(page)].homography);
    return {out[0], out[1], out[2], out[3]};
}

struct Case {
    const char* what;
    int page;
    synthetic::View view;
    double maxError;  // pixels, worst corner
};

TEST(PageTracker, FindsThePageInEachViewWithinItsBound) {
    const Case cases[] = {
        {"front, 0.4 m", 1, {.distance = 0.4}, 1.0},
        {"front, 0.3 m", 2, {.distance = 0.3}, 1.0},
        {"far, 0.8 m", 3, {.distance = 0.8}, 1.5},
        {"tilted 40°", 4, {.tilt = 40, .distance = 0.45}, 1.5},
        {"tilted 60°", 5, {.tilt = 60, .distance = 0.4}, 2.5},
        {"turned 60° aside", 6, {.yaw = 60, .distance = 0.4}, 2.5},
        {"turned upside down", 7, {.turn = 180, .distance = 0.45}, 1.0},
        {"off the axis, turned", 8, {.tilt = 20, .turn = 35, .distance = 0.5, .offsetX = 0.05, .offsetY = -0.03}, 1.0},
        {"light defocus", 9, {.tilt = 25, .distance = 0.5, .defocus = 1.5}, 1.5},
        {"motion blur 8 px", 10, {.tilt = 15, .distance = 0.45, .blur = 8}, 2.5},
        {"far and steep", 1, {.tilt = 50, .turn = 200, .distance = 0.75, .blur = 2}, 2.5},
        {"far, steep and turned, blurred", 8, {.tilt = 50, .turn = 100, .distance = 0.78, .defocus = 0.5, .blur = 6}, 2.5},
        {"dim light, noisy", 2, {.tilt = 30, .distance = 0.6, .noise = 6, .light = 0.6}, 1.5},
        {"a hand over 40 % of it", 9, {.tilt = 20, .turn = 80, .distance = 0.45, .noise = 3, .hand = 0.40}, 1.5},
        {"tilted 72° along its diagonal", 4, {.tilt = 72, .turn = 45, .distance = 0.35, .noise = 3}, 3.0},
        {"far, 64 px across", 3, {.tilt = 20, .distance = kCamera.fx * 0.20 / 64, .noise = 3}, 2.0},
        {"a glare spot half its width", 6, {.tilt = 25, .distance = 0.45, .noise = 3, .glare = 0.22}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageTracker tracker(book());
        const auto frame = cameraOn(c.page).shoot(c.view, 11);
        tracker.process(frame.gray, kCamera);
        int found = -1;
        for (int p = 0; p < kPages; ++p)
            if (tracker.tracks()[static_cast<std::size_t>(p)].state == PageState::Tracked) {
                EXPECT_EQ(found, -1) << "a second page found: " << p + 1;
                found = p;
            }
        ASSERT_EQ(found, c.page - 1);
        EXPECT_LE(synthetic::cornerError(trackedCorners(tracker, found), frame.corners), c.maxError);
    }
}

} // namespace

namespace {

// Looking at the corners is enough, because a quadrilateral with four corners inside a rectangle
// lies inside it as a whole. The right and lower bounds are exclusive: x = 640 is already out.
bool whollyIn(const std::array<cv::Point2f, 4>& q) {
    for (const auto& p : q)
        if (p.x < 0 || p.y < 0 || p.x >= 640 || p.y >= 480) return false;
    return true;
}
// Tests the upright box around the page, not its corners, since a page can cover the picture with
// all four corners outside. The box may touch the picture where the page does not, so a doubtful
// case counts as not out. A page cut by the edge is neither wholly in nor wholly out.
bool whollyOut(const std::array<cv::Point2f, 4>& q) {
    std::vector<cv::Point2f> poly(q.begin(), q.end());
    const cv::Rect box = cv::boundingRect(poly);
    return (box & cv::Rect(0, 0, 640, 480)).area() == 0;
}

TEST(PageTracker, NeverFindsAPageOnADeskWithoutOne) {
    const synthetic::View views[] = {{}, {.defocus = 1.5}, {.blur = 6}, {.noise = 8, .light = 0.7}};
    // One tracker sees all 48 pictures, 12 desks in 4 views each, so its searches also run on the
    // state that earlier pictures left behind.
    PageTracker tracker(book());
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const auto camera = cameraOn(1, seed);
        for (const auto& view : views) {
            tracker.process(camera.empty(view, seed), kCamera);
            for (const auto& t : tracker.tracks()) ASSERT_NE(t.state, PageState::Tracked) << "desk " << seed;
        }
    }
}

TEST(PageTracker, NeverTakesOnePageForAnother) {
    // Every page shares its banner, word tiles and page number layout with the others.
    for (int page = 1; page <= kPages; ++page) {
        PageTracker tracker(book());
        tracker.process(cameraOn(page).shoot({.tilt = 20, .distance = 0.45}, 3).gray, kCamera);
        // Comparing the two truth values checks both directions at once: the page shown must be
        // tracked and the nine others must not. For page 3 only p = 2 may be Tracked.
        for (int p = 0; p < kPages; ++p)
            EXPECT_EQ(tracker.tracks()[static_cast<std::size_t>(p)].state == PageState::Tracked, p == page - 1)
                << "page " << page << " seen as " << p + 1;
    }
}

TEST(PageTracker, FindsTwoPagesLyingSideBySideInOneSearch) {
    // The first page is shot without noise and becomes the desk the second lies on.
    const cv::Mat left = cameraOn(3).shoot({.tilt = 20, .distance = 0.6, .offsetX = -0.12, .noise = 0}, 1).gray;
    // The finished picture of page 3 serves as the background here, so the one picture given to
    // the tracker holds both pages, at indices 2 and 7.
    const synthetic::Camera right(synthetic::loadPage("Pagina8"), 0.20, kCamera, left);
    PageTracker tracker(book());
    tracker.process(right.shoot({.tilt = 20, .distance = 0.6, .offsetX = 0.12}, 2).gray, kCamera);
    for (int p = 0; p < kPages; ++p)
        EXPECT_EQ(tracker.tracks()[static_cast<std::size_t>(p)].state == PageState::Tracked, p == 2 || p == 7) << "page " << p + 1;
}

TEST(PageTracker, WhileOnePageIsTrackedASecondThatComesIntoViewIsFoundByThePeriodicSearch) {
    const synthetic::Camera alone = cameraOn(3);
    const synthetic::View leftView{.tilt = 20, .distance = 0.6, .offsetX = -0.12, .noise = 0};
    const synthetic::Camera withSecond(synthetic::loadPage("Pagina9"), 0.20, kCamera, alone.shoot(leftView, 1).gray);
    PageTracker tracker(book());
    int foundAt = -1;
    // Ends at the first frame that tracks page 9, or after 40 frames. If it is never found,
    // foundAt is still -1 and the lower bound after the loop fails.
    for (int i = 0; i < 40 && foundAt < 0; ++i) {
        // The first page alone for 5 frames, then the second lies beside it.
        const cv::Mat frame = i < 5 ? alone.shoot({.tilt = 20, .distance = 0.6, .offsetX = -0.12}, static_cast<std::uint64_t>(i)).gray
                                    : withSecond.shoot({.tilt = 20, .distance = 0.6, .offsetX = 0.12}, static_cast<std::uint64_t>(i)).gray;
        tracker.process(frame, kCamera);
        // The search for other pages must not cost the page already tracked a single frame, from
        // the very first one on.
        ASSERT_EQ(tracker.tracks()[2].state, PageState::Tracked) << "frame " << i;
        for (int p = 0; p < kPages; ++p)
            EXPECT_TRUE(p == 2 || p == 8 || tracker.tracks()[static_cast<std::size_t>(p)].state != PageState::Tracked) << "page " << p + 1;
        if (tracker.tracks()[8].state == PageState::Tracked) foundAt = i;
    }
    // Searched every kSearchEvery frames; one search takes a frame for the features and one for
    // each kPagesPerStep pages.
    ASSERT_GE(foundAt, 5);
    // The worst case is a page that appears just after a search has begun and must wait for the
    // next. The division rounds up the nine pages still to look for: with 4 pages a step it would
    // be (9 + 3) / 4 = 3 frames.
    EXPECT_LE(foundAt, 5 + PageTracker::kSearchEvery + 1 + (kPages - 1 + PageTracker::kPagesPerStep - 1) / PageTracker::kPagesPerStep);
}

// The page slides out of the picture to the right and comes back, tilted, with the camera's noise.
TEST(PageTracker, LosesThePageTheFrameItLeavesAndFindsItAgainWithinTwoFrames) {
    const auto camera = cameraOn(6);
    PageTracker tracker(book());
    int framesAway = -1;  // frames since the page came wholly back, -1 while it has not left
    bool hasLeft = false;
    for (int i = 0; i < 110; ++i) {
        // Frames 0 to 19 hold the page centred, 20 to 49 slide it out to 0.406, 50 to 59 keep it
        // at 0.42, 60 to 89 bring it back to 0.014, and from 90 on it is centred again.
        double x = 0;
        if (i >= 20 && i < 50) x = 0.014 * (i - 20);
        else if (i >= 50 && i < 60) x = 0.42;
        else if (i >= 60 && i < 90) x = 0.42 - 0.014 * (i - 60);
        const auto frame = camera.shoot({.tilt = 25, .distance = 0.45, .offsetX = x}, static_cast<std::uint64_t>(100 + i));
        tracker.process(frame.gray, kCamera);
        const auto& track = tracker.tracks()[5];
        SCOPED_TRACE("frame " + std::to_string(i));
        // No delay is allowed here: in the first picture without the page the state must already
        // be Lost.
        if (whollyOut(frame.corners)) {
            hasLeft = true;
            EXPECT_NE(track.state, PageState::Tracked);
            EXPECT_EQ(track.state, PageState::Lost);
            framesAway = -1;
        } else if (hasLeft && whollyIn(frame.corners)) {
            // The first frame with the page wholly back sets the count to 0 and is not checked;
            // the second sees 1 and must be Tracked, as must those after it. Frames with the page
            // partly in view leave the count alone.
            if (framesAway < 0) framesAway = 0;
            if (framesAway >= 1) {
                EXPECT_EQ(track.state, PageState::Tracked) << "not back " << framesAway << " frames after";
            }
            ++framesAway;
        }
        // A page cut by the picture's edge may be tracked, but is not held to the corner bound.
        if (track.state == PageState::Tracked && whollyIn(frame.corners)) {
            EXPECT_LE(synthetic::cornerError(trackedCorners(tracker, 5), frame.corners), 1.5);
        }
        if (i < 20) {
            EXPECT_EQ(track.state, PageState::Tracked);
        }
    }
    // Guards the test itself: had the page never left, the checks for finding it again would not
    // have run.
    EXPECT_TRUE(hasLeft);
    EXPECT_EQ(tracker.tracks()[5].state, PageState::Tracked);
}

// A page far away (62 px across) or steep (75°, turned 75°) has too few usable features in the
// plain picture; the searches in the enlarged copy find it within a few frames, the corners right.
TEST(PageTracker, FindsAFarOrSteepPageTheFirstLookMissesWithinAFewFrames) {
    const Case cases[] = {
        {"far, 62 px across, turned 30°", 4, {.tilt = 20, .turn = 30, .distance = kCamera.fx * 0.20 / 62, .noise = 3}, 2.5},
        {"tilted 75°, turned 75°", 6, {.tilt = 75, .turn = 75, .distance = 0.35, .noise = 3}, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto camera = cameraOn(c.page, 50u + static_cast<std::uint64_t>(c.page) - 1);
        PageTracker tracker(book());
        int foundAt = -1;
        for (int i = 0; i < 10 && foundAt < 0; ++i) {
            const auto frame = camera.shoot(c.view, 11500u + static_cast<std::uint64_t>(i));
            tracker.process(frame.gray, kCamera);
            const auto& track = tracker.tracks()[static_cast<std::size_t>(c.page - 1)];
            if (track.state == PageState::Tracked) {
                foundAt = i;
                EXPECT_LE(synthetic::cornerError(trackedCorners(tracker, c.page - 1), frame.corners), c.maxError);
            }
        }
        EXPECT_GE(foundAt, 0) << "not found in 10 frames";
        for (int p = 0; p < kPages; ++p) {
            if (p == c.page - 1) continue;
            EXPECT_NE(tracker.tracks()[static_cast<std::size_t>(p)].state, PageState::Tracked) << "page " << p + 1;
        }
    }
}

// Where content standing on the page at `at` (0 to 1 across and down) is drawn: the pose's plane
// moved by the page's surface, as the image target places it.
cv::Point2f contentSeen(const engine::PageTrack& track, const engine::TrainedPage& page, cv::Point2d at, bool withSurface) {
    const cv::Size2d size = page.sizeMeters();
    const double x = (at.x - 0.5) * size.width, y = (at.y - 0.5) * size.height;
    const auto o = withSurface ? track.surface.offsetAt(x, y) : std::array<double, 3>{0, 0, 0};
    const cv::Vec3d c = track.pose.rotation * cv::Vec3d(x + o[0], y + o[1], o[2]) + track.pose.translation;
    return {static_cast<float>(kCamera.fx * c[0] / c[2] + kCamera.cx), static_cast<float>(kCamera.fy * c[1] / c[2] + kCamera.cy)};
}

// A page moving gently, curled or flat: the content on a 5 x 5 grid over it lands where that spot
// is. The plane alone misses the curled half by far more; a flat page gets no surface at all.
TEST(PageTracker, ContentOnACurledPageLandsOnItsCurlAndAFlatPageStaysAPlane) {
    for (const double curl : {0.025, 0.0}) {
        SCOPED_TRACE(curl > 0 ? "curled" : "flat");
        const auto camera = cameraOn(4);
        PageTracker tracker(book());
        std::vector<double> drawn, plane;
        for (int i = 0; i < 24; ++i) {
            const synthetic::View v{.tilt = 30 + 0.4 * i, .yaw = 6 - 0.5 * i, .distance = 0.45, .offsetX = 0.001 * i, .noise = 2, .curl = curl};
            const auto frame = camera.shoot(v, static_cast<std::uint64_t>(300 + i));
            tracker.process(frame.gray, kCamera);
            const auto& track = tracker.tracks()[3];
            ASSERT_EQ(track.state, PageState::Tracked) << "frame " << i;
            if (curl == 0) {
                EXPECT_TRUE(track.surface.flat()) << "frame " << i;
            }
            if (i < 4) continue;  // the first frames learn the curl
            for (int g = 0; g < 25; ++g) {
                const cv::Point2d at(0.1 + 0.2 * (g % 5), 0.1 + 0.2 * (g / 5));
                const cv::Point2f truth = camera.where(v, at);
                drawn.push_back(cv::norm(contentSeen(track, tracker.pages().pages()[3], at, true) - truth));
                plane.push_back(cv::norm(contentSeen(track, tracker.pages().pages()[3], at, false) - truth));
            }
        }
        std::sort(drawn.begin(), drawn.end());
        std::sort(plane.begin(), plane.end());
        const double drawnP95 = drawn[drawn.size() * 95 / 100], planeP95 = plane[plane.size() * 95 / 100];
        EXPECT_LE(drawnP95, curl > 0 ? 2.0 : 0.5);
        if (curl > 0) {
            EXPECT_GT(planeP95, 5.0);
        }
    }
}

} // namespace
