// Instances, rooms and the frame: what happens when, and what stays valid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/runtime.h"
#include "tests/support/harness.h"

namespace {

using namespace plat;

// Global, so the lines outlive the instances that wrote them. Several tests clear it just before
// the frames they measure, which keeps the creation lines from start() out of the comparison.
std::vector<std::string> journal;  // "<name>:<event>" lines, in the order events ran
// The name is read from the "tag" variable, so a tag must be set before the first call; both
// on_create methods see to that. A variable, unlike a type name, stays with an instance through
// instance_change.
void note(const Instance& i, const std::string& what) {
    journal.push_back(i.get_variable("tag").to_text() + ":" + what);
}

// An object whose events are written to the journal and can be given work to do.
struct Actor : Instance {
    // Static, because start() creates the room's instances before a test holds a pointer to them.
    // Work meant for their creation must therefore be in place before start().
    static inline std::function<void(Actor&)> create_hook;
    std::function<void(Actor&)> step_work;
    int steps = 0, draws = 0, overlays = 0;
    std::vector<int> alarms_fired;
    void on_create() override {
        if (!has_variable("tag")) set_variable("tag", Value("a" + std::to_string(id() % 1000)));
        note(*this, "create");
        if (create_hook) create_hook(*this);
    }
    void on_destroy() override { note(*this, "destroy"); }
    void on_step() override {
        ++steps;
        note(*this, "step");
        if (step_work) step_work(*this);
    }
    void on_draw() override {
        ++draws;
        note(*this, "draw");
    }
    void on_draw_overlay() override { ++overlays; }
    void on_room_end() override { note(*this, "room-end"); }
    void on_alarm(int n) override {
        // Packs frame and alarm number into one int: alarm 4 in frame 2 gives 2 * 100 + 4 = 204,
        // and in frame 0 the bare alarm number is left.
        alarms_fired.push_back(static_cast<int>(frame_number()) * 100 + n);
        if (n == 1) alarm[1] = 2;  // re-arms itself
        if (n == 3) alarm[4] = 2;  // arms a later alarm: counts from the next frame
    }
};

struct Other : Instance {
    int steps = 0;
    void on_create() override {
        // When instance_change runs events, this is called on an instance that already carries an
        // Actor's tag. Keeping that tag gives the line "<old tag>:other-create", which the test
        // looks for.
        if (!has_variable("tag")) set_variable("tag", Value("o" + std::to_string(id() % 1000)));
        note(*this, "other-create");
    }
    void on_destroy() override { note(*this, "other-destroy"); }
    void on_step() override {
        ++steps;
        note(*this, "other-step");
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Actor::create_hook = nullptr;
        test::object<Actor>("obj_actor");
        test::object<Other>("obj_other");
    }
    // The hook is static and would live on into later tests. RuntimeDraw makes Actors without this
    // fixture, so no SetUp would clear it there.
    void TearDown() override { Actor::create_hook = nullptr; }
    bool has(const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    test::Harness h;
};

std::string tag_of(const Instance* i) { return i->get_variable("tag").to_text(); }

TEST_F(RuntimeTest, DestroyedInstanceFinishesItsOwnEventThenGetsNoMore) {
    h.room<Actor, Actor, Other>();
    ASSERT_TRUE(h.start());
    auto actors = h.all<Actor>();
    ASSERT_EQ(actors.size(), 2u);
    Actor* a = actors[0];
    Actor* b = actors[1];
    // Ids and tags are copied now because neither actor may be read through its pointer once the
    // frames below have run.
    int a_id = a->id(), b_id = b->id();
    std::string a_tag = tag_of(a), b_tag = tag_of(b);
    // a destroys b before b's turn, then itself, and goes on using its own memory.
    a->step_work = [b](Actor& me) {
        instance_destroy(b);
        instance_destroy(&me);
        instance_destroy(&me);  // a second request is a no-op
        EXPECT_FALSE(me.alive());
        EXPECT_FALSE(instance_exists(me.id()));
        EXPECT_EQ(self(), &me);
        me.x = 42;
        me.set_variable("after", Value(1));
    };
    journal.clear();
    ASSERT_TRUE(h.run(2));
    EXPECT_FALSE(instance_exists(a_id));
    EXPECT_FALSE(instance_exists(b_id));
    // In the first frame a notes its step, destroys b and then itself, and the Other steps; in the
    // second frame only the Other is left. Other writes nothing when drawn, so two frames give
    // exactly these five lines.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           a_tag + ":step", b_tag + ":destroy", a_tag + ":destroy",
                           tag_of(h.first<Other>()) + ":other-step",
                           tag_of(h.first<Other>()) + ":other-step"}))
        << "the destroyed get no step, draw or later event; the destroy event runs once";
    EXPECT_EQ(instance_count(), 1);
}

TEST_F(RuntimeTest, DestroyWithoutEventAndFromOutsideAnyEvent) {
    h.room<Actor, Actor>();
    ASSERT_TRUE(h.start());
    auto actors = h.all<Actor>();
    std::string tag0 = tag_of(actors[0]);
    journal.clear();
    instance_destroy(actors[0], false);
    instance_destroy(actors[1]);
    instance_destroy(nullptr);
    // Only the second actor has a line, since passing false skipped the event of the first.
    // Reading a destroyed actor's tag works here because no frame has run since; after run(1)
    // neither pointer may be used.
    EXPECT_EQ(journal, (std::vector<std::string>{tag_of(actors[1]) + ":destroy"}));
    EXPECT_FALSE(actors[0]->alive()) << "still readable until the next safe point";
    ASSERT_TRUE(h.run(1));
    EXPECT_EQ(instance_count(), 0);
}

TEST_F(RuntimeTest, CreatedInAStepRunsCreationAtOnceAndStepsFromTheNextFrame) {
    h.room<Actor>();
    ASSERT_TRUE(h.start());
    Actor* parent = h.first<Actor>();
    Actor* child = nullptr;
    parent->step_work = [&](Actor& me) {
        // The parent steps in both frames, and this keeps the second one from making another
        // child.
        if (child) return;
        // The parent's own "step" line is already written at this point, so the one extra line can
        // only come from the child's creation.
        size_t before = journal.size();
        child = static_cast<Actor*>(instance_create(5, 6, object_index<Actor>()));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(journal.size(), before + 1) << "creation ran inside instance_create";
        EXPECT_EQ(self(), &me) << "self is restored after the child's creation event";
        EXPECT_EQ(child->x, 5);
    };
    ASSERT_TRUE(h.run(1));
    // A failed ASSERT inside the lambda leaves only the lambda, so the pointer is checked again
    // before the test reads through it.
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->steps, 0);
    EXPECT_EQ(child->draws, 1) << "the draw pass of the same frame includes it";
    ASSERT_TRUE(h.run(1));
    EXPECT_EQ(child->steps, 1);
}

TEST_F(RuntimeTest, InstanceChangeKeepsIdentityWithOrWithoutEvents) {
    for (bool events : {true, false}) {
        SCOPED_TRACE(events ? "with events" : "without events");
        test::Harness local;
        journal.clear();
        local.room<Actor>();
        ASSERT_TRUE(local.start());
        Actor* a = local.first<Actor>();
        a->x = 10;
        a->depth = 3;
        a->alarm[2] = 7;
        a->set_variable("score", Value(12));
        int id = a->id();
        std::string tag = a->get_variable("tag").to_text();
        Instance* changed = nullptr;
        // Later checks use the returned pointer and no longer touch a. The id and tag saved
        // beforehand link the new object to the old one.
        a->step_work = [&](Actor& me) { changed = instance_change(&me, object_index<Other>(), events); };
        journal.clear();
        ASSERT_TRUE(local.run(1));
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->id(), id);
        EXPECT_EQ(changed->object_index(), object_index<Other>());
        EXPECT_EQ(changed->object_name(), "obj_other");
        EXPECT_EQ(changed->x, 10);
        EXPECT_EQ(changed->depth, 3);
        EXPECT_EQ(changed->alarm[2], 6);  // alarms ran (7 -> 6) before the step changed it
        EXPECT_EQ(changed->get_variable("score"), Value(12));
        EXPECT_EQ(instance_find(id), changed);
        EXPECT_EQ(has(tag + ":destroy"), events);
        EXPECT_EQ(has(tag + ":other-create"), events);
        EXPECT_FALSE(has(tag + ":other-step")) << "its step turn had passed this frame";
        ASSERT_TRUE(local.run(1));
        EXPECT_EQ(static_cast<Other*>(changed)->steps, 1);
    }
}

TEST_F(RuntimeTest, RoomChangeWaitsForTheSafePoint) {
    RoomDef first;
    first.name = "rm_first";
    first.instances.push_back({object_index<Actor>(), 1, 1});
    RoomDef second;
    second.name = "rm_second";
    second.instances.push_back({object_index<Other>(), 2, 2});
    int creation_runs = 0;
    second.creation_code = [&] {
        ++creation_runs;
        EXPECT_EQ(instance_count(object_index<Other>()), 1) << "code runs after the instances";
    };
    h.add_room(first);
    h.add_room(second);
    ASSERT_TRUE(h.start());
    EXPECT_EQ(room_current(), 0);
    Actor* a = h.first<Actor>();
    std::string tag = tag_of(a);
    a->step_work = [](Actor&) {
        room_goto(room_find("rm_second"));
        // room_goto only records the request. The switch comes at the end of the same frame, so
        // the single run(1) below shows both the last draw in the old room and the new room in
        // place.
        EXPECT_EQ(room_current(), 0);
    };
    journal.clear();
    ASSERT_TRUE(h.run(1));
    EXPECT_TRUE(has(tag + ":draw")) << "the frame finished in the old room";
    EXPECT_EQ(room_current(), 1);
    EXPECT_EQ(room_get_name(room_current()), "rm_second");
    EXPECT_EQ(h.first<Actor>(), nullptr);
    EXPECT_NE(h.first<Other>(), nullptr);
    EXPECT_EQ(creation_runs, 1);
    // Leaving a room runs room-end events, then removes the instances without destroy events.
    EXPECT_TRUE(has(tag + ":room-end"));
    EXPECT_FALSE(has(tag + ":destroy"));
}

TEST_F(RuntimeTest, RestartsAndEnd) {
    int hooks = 0;
    add_startup_hook([&] { ++hooks; });
    h.room<Actor>("rm_a");
    h.room<Other>("rm_b");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(hooks, 1);

    int first_id = h.first<Actor>()->id();
    // Requested outside any event, the restart still waits for a frame. Each request in this test
    // therefore needs its own run(1) before its result can be checked.
    room_restart();
    ASSERT_TRUE(h.run(1));
    ASSERT_NE(h.first<Actor>(), nullptr);
    EXPECT_NE(h.first<Actor>()->id(), first_id) << "a restarted room makes new instances";
    EXPECT_EQ(instance_count(), 1);

    room_goto_next();
    ASSERT_TRUE(h.run(1));
    EXPECT_EQ(room_current(), 1);
    room_goto_next();  // no room after the last: ignored
    room_goto(99);     // unknown: ignored
    ASSERT_TRUE(h.run(1));
    EXPECT_EQ(room_current(), 1);

    game_restart();
    ASSERT_TRUE(h.run(1));
    // One run came from start() and one from game_restart(). The room restart and the room change
    // in between added none, or the count would be higher.
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(room_current(), 0);

    std::string tag = tag_of(h.first<Actor>());
    game_end();
    room_goto(1);  // an end already asked for wins
    journal.clear();
    EXPECT_FALSE(h.run(1));
    EXPECT_EQ(journal.back(), tag + ":room-end");
    EXPECT_EQ(room_current(), 0);
    EXPECT_FALSE(runtime_frame());
}

TEST_F(RuntimeTest, AlarmsCountFrames) {
    Actor::create_hook = [](Actor& a) {
        a.alarm[0] = 3;
        a.alarm[1] = 1;
        a.alarm[2] = 0;  // zero never fires
        a.alarm[3] = 1;
    };
    h.room<Actor, Actor>();
    ASSERT_TRUE(h.start());
    Actor* a = h.all<Actor>()[0];
    Actor* b = h.all<Actor>()[1];
    // The create hook armed b exactly like a. Switching b's alarms off leaves its step as its only
    // part in the test, and its alarms_fired must stay empty.
    b->alarm.fill(-1);
    // a's alarm 3 (fired in frame 0) arms its alarm 4 for 2 frames later: frame 2, not 1.
    // b's step in frame 1 arms a's alarm 5 for the next frame.
    b->step_work = [a](Actor&) {
        // Alarms are counted before the steps of a frame, so a 1 set during frame 1's step runs
        // out in frame 2 and is recorded as 205.
        if (frame_number() == 1) a->alarm[5] = 1;
    };
    // Covers frames 0 to 5. Alarm 0 goes from 3 to 2 in frame 0, to 1 in frame 1, and fires in
    // frame 2 as 200. Alarm 1 fires in frames 0, 2 and 4 as 1, 201 and 401; its next turn, frame
    // 6, lies outside the run. Within frame 2 the alarms fire in number order: 200, 201, 204, 205.
    ASSERT_TRUE(h.run(6));
    // frame * 100 + alarm: alarm 1 fires in frame 0 and re-arms for every second frame.
    EXPECT_EQ(a->alarms_fired, (std::vector<int>{1, 3, 200, 201, 204, 205, 401}));
    EXPECT_EQ(a->alarm[0], -1);
    EXPECT_TRUE(b->alarms_fired.empty());
}

TEST_F(RuntimeTest, DrawSwitchAndVisibilityAndDepthOrder) {
    h.room<Actor, Actor, Actor>();
    ASSERT_TRUE(h.start());
    auto actors = h.all<Actor>();
    actors[0]->depth = 0;
    actors[1]->depth = 10;   // further back: drawn first
    actors[2]->depth = 0;
    journal.clear();
    ASSERT_TRUE(h.run(1));
    std::vector<std::string> draws;
    for (auto& l : journal)
        if (l.ends_with(":draw")) draws.push_back(l);
    auto tag = [](Actor* a) { return a->get_variable("tag").to_text() + ":draw"; };
    // Depth 10 goes first; the two actors at depth 0 keep their order in the list, so the result
    // is 1, 0, 2.
    EXPECT_EQ(draws, (std::vector<std::string>{tag(actors[1]), tag(actors[0]), tag(actors[2])}));

    set_draw_enabled(false);
    ASSERT_TRUE(h.run(2));
    // The one draw and one overlay come from the frame before the switch. The two frames with
    // drawing off add neither, while the steps grow from 1 to 3.
    EXPECT_EQ(actors[0]->draws, 1);
    EXPECT_EQ(actors[0]->overlays, 1);
    EXPECT_EQ(actors[0]->steps, 3) << "steps go on while drawing is off";
    set_draw_enabled(true);
    actors[2]->visible = false;
    ASSERT_TRUE(h.run(1));
    EXPECT_EQ(actors[0]->draws, 2);
    EXPECT_EQ(actors[2]->draws, 1);
}

// With the pixels discarded the draw events run as ever, but the frame is never coloured: not
// even the room's background clear reaches it.
TEST(RuntimeDraw, DiscardedPixelsLeaveTheFrameBlankWhileEveryDrawEventRuns) {
    // The round without discarding is the control: it shows that the background clear does reach
    // pixel (5, 5), so the 0 in the second round is due to the option. The actor cannot colour the
    // pixel, as its draw event only counts and writes to the journal.
    for (bool discard : {false, true}) {
        test::object<Actor>("obj_actor");
        RunOptions o = test::Harness::default_options();
        o.discard_pixels = discard;
        test::Harness h(o);
        RoomDef r;
        r.width = 1280;
        r.height = 720;
        r.background = c_white;
        r.instances.push_back({object_index<Actor>(), 0, 0});
        h.add_room(r);
        ASSERT_TRUE(h.run(3));
        EXPECT_EQ(h.first<Actor>()->draws, 3) << discard;
        EXPECT_EQ(h.pixel(5, 5), discard ? 0u : 0xFFFFFFFFu) << discard;
    }
}

TEST_F(RuntimeTest, EventPerformAndWithInstanceSetSelf) {
    struct Caller : Instance {
        int user = -1;
        Instance* seen = nullptr;
        void on_user(int n) override {
            user = n;
            seen = self();
        }
    };
    test::object<Caller>("obj_caller");
    h.room<Caller, Actor>();
    ASSERT_TRUE(h.start());
    Caller* c = h.first<Caller>();
    Actor* a = h.first<Actor>();
    EXPECT_EQ(self(), nullptr);
    // The calls nest: self goes from null to a, to c inside on_user, back to a and then to null.
    // Checking a again after event_perform tells restoring the previous self apart from merely
    // clearing it.
    with_instance(a, [&] {
        EXPECT_EQ(self(), a);
        event_perform(c, EventKind::User, 4);
        EXPECT_EQ(self(), a);
    });
    EXPECT_EQ(c->user, 4);
    EXPECT_EQ(c->seen, c);
    EXPECT_EQ(self(), nullptr);
    EXPECT_EQ(object_find("obj_caller"), object_index<Caller>());
    EXPECT_EQ(object_find("no_such_object"), -1);
    EXPECT_EQ(instance_create(0, 0, 9999), nullptr);
}

TEST_F(RuntimeTest, NamedVariablesFromMembersAndByName) {
    struct Typed : Instance {
        double speed = 2;
        bool has_member(std::string_view n) const override { return n == "speed"; }
        // Ignores the name, as speed is the only member, and so relies on has_member turning other
        // names down. Otherwise get_variable("ds_text") below would give the speed instead of
        // Value().
        Value get_member(std::string_view) const override { return Value(speed); }
        bool set_member(std::string_view n, const Value& v) override {
            if (n != "speed") return false;
            speed = v.num();
            return true;
        }
    };
    test::object<Typed>("obj_typed");
    h.room<Typed>();
    ASSERT_TRUE(h.start());
    Typed* t = h.first<Typed>();
    EXPECT_TRUE(t->has_variable("speed"));
    t->set_variable("speed", Value(5));
    EXPECT_EQ(t->speed, 5);
    EXPECT_FALSE(t->has_variable("ds_text"));
    EXPECT_EQ(t->get_variable("ds_text"), Value());
    t->set_variable("ds_text", Value(-1));
    EXPECT_TRUE(t->has_variable("ds_text"));
}

TEST_F(RuntimeTest, ShutdownForgetsRoomsAndHooksButKeepsObjects) {
    add_startup_hook([] {});
    h.room<Actor>();
    ASSERT_TRUE(h.run(2));
    runtime_shutdown();
    EXPECT_EQ(room_count(), 0);
    EXPECT_EQ(room_current(), -1);
    EXPECT_EQ(instance_count(), 0);
    EXPECT_EQ(frame_number(), 0);
    EXPECT_EQ(object_find("obj_actor"), object_index<Actor>());
}

}  // namespace

namespace {

TEST(RuntimeRun, HeadlessRunWritesEveryNthFrameTheLastAndTheScreenshot) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder. The
    // folder is emptied first because the test compares its whole listing, where a leftover file
    // would show up.
    fs::path dir = fs::path(::testing::TempDir()) / ("tavelo_run_frames_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    plat::test::Harness h;  // a fresh runtime; run() below opens and closes its own
    plat::RoomDef r;
    r.width = 64;
    r.height = 32;
    r.background = 0x0000FF;  // red
    plat::room_add(r);
    plat::RunOptions o = plat::test::Harness::default_options();
    o.frames = 5;
    // Five frames are numbered 0 to 4, and every second one means 1 and 3. Frame 4 does not fall
    // on that beat and is written because it is the last, which gives three frame files beside the
    // screenshot.
    o.frames_every = 2;
    o.frames_dir = dir.string();
    o.screenshot = (dir / "shot.png").string();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(plat::run(o), 0);
    std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("ran 5 frames headless; frames written to"), std::string::npos) << said;
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame_000001.png", "frame_000003.png",
                                               "frame_000004.png", "shot.png"}));
    EXPECT_EQ(plat::room_count(), 0) << "run() shuts the runtime down when it ends";
    fs::remove_all(dir);
}

}  // namespace

namespace {

// Two types registered under one name keep their own objects.
struct SameNameA : plat::Instance {
    int a = 1;
};
// The array makes this type larger than SameNameA, so the two objects differ in size as well as in
// type.
struct SameNameB : plat::Instance {
    double b[8] = {};
};

TEST(RuntimeObjects, ANameGivenTwiceNeverSwapsTheFactoryOfAnEarlierType) {
    plat::test::Harness h;
    int a = plat::test::object<SameNameA>("obj_same_name");
    int b = plat::test::object<SameNameB>("obj_same_name");
    EXPECT_NE(a, b);
    EXPECT_EQ(plat::object_find("obj_same_name"), b) << "the latest of the name";
    // Creating by type must give a SameNameA even though the name now leads to b.
    auto* made = plat::instance_create<SameNameA>(0, 0);
    ASSERT_NE(made, nullptr);
    // The cast to the base comes first so that dynamic_cast looks at the object's real type. From
    // a SameNameA pointer it would succeed without any check at run time.
    EXPECT_NE(dynamic_cast<SameNameA*>(static_cast<plat::Instance*>(made)), nullptr);
    EXPECT_NE(dynamic_cast<SameNameB*>(plat::instance_create(0, 0, b)), nullptr);
}

}  // namespace
