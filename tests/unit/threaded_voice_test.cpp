/*
 * Drives a ThreadedVoice over fake speech backends and checks what it reports while a service
 * opens, speaks, fails or hangs. Most tests share a Service under a mutex: the test changes its
 * switches, calls connect, speak or stop, and polls with eventually until the voice's state or the
 * list of said texts follows. The last test uses a backend whose open blocks on a condition
 * variable, to show that destroying the voice does not wait for it.
 */
#include "platform/speech/threaded_voice.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/eventually.h"

namespace tavorin {
namespace {

using testing::eventually;

// A speech service the test steers: whether it answers and opens, whether the connection holds, when speech
// ends.
struct Service {
    std::mutex mutex;
    bool answers = true;
    bool installed = false;  // when it does not answer: there, but not starting
    bool opens = true;
    // Overwritten by open with the value of opens, so a test that breaks the connection must do so
    // after the opening it wants to outlive.
    bool connection_holds = true;
    // Set by a successful say and cleared by cancel or by the test; the fake does not end an
    // utterance on its own.
    bool sounding = false;
    // Counts attempts, including those that fail.
    int opened = 0;
    std::vector<std::string> said;
};

class FakeBackend final : public SpeechBackend {
public:
    explicit FakeBackend(Service& service) : service_(service) {}
    bool open() override {
        const std::lock_guard lock(service_.mutex);
        ++service_.opened;
        // A successful opening mends a broken connection, and a failed one leaves it broken, so
        // say refuses until a later open works.
        service_.connection_holds = service_.opens;
        return service_.opens;
    }
    bool reached() const override {
        // Locking in a const method works because service_ is a reference: the constness of the
        // backend does not extend to the object it refers to.
        const std::lock_guard lock(service_.mutex);
        return service_.answers;
    }
    bool installed() const override {
        const std::lock_guard lock(service_.mutex);
        return service_.installed;
    }
    bool say(const std::string& text, SpeechRate) override {
        const std::lock_guard lock(service_.mutex);
        // A refused text is not recorded, so one that is tried again after reopening appears in
        // said once.
        if (!service_.connection_holds) return false;
        service_.said.push_back(text);
        service_.sounding = true;
        return true;
    }
    void cancel() override {
        const std::lock_guard lock(service_.mutex);
        service_.sounding = false;
    }
    std::optional<bool> sounding() override {
        const std::lock_guard lock(service_.mutex);
        // Three answers: true while speech sounds, false once it has ended, and nullopt when the
        // connection is lost and neither can be told.
        if (!service_.connection_holds) return std::nullopt;
        return service_.sounding;
    }
    void close() override {}

private:
    Service& service_;
};

struct VoiceOverFake {
    // Declared before voice so that it is destroyed after it; the backend inside voice refers to
    // this service.
    Service service;
    ThreadedVoice voice{std::make_unique<FakeBackend>(service), SpeechService::speech_dispatcher};

    // Runs the change under the mutex, so the change must not call said or set again. It has
    // finished by the time set returns, so lambdas may capture locals by reference.
    void set(const std::function<void(Service&)>& change) {
        const std::lock_guard lock(service.mutex);
        change(service);
    }
    std::vector<std::string> said() {
        const std::lock_guard lock(service.mutex);
        return service.said;
    }
};

TEST(ThreadedVoice, SpeaksUntilTheServiceSaysTheUtteranceEnded) {
    VoiceOverFake v;
    EXPECT_EQ(v.voice.availability(), VoiceAvailability::unknown);
    v.voice.speak("Hola", SpeechRate::normal);
    EXPECT_TRUE(v.voice.speaking()) << "speaking from the call on, before the thread has said anything";
    ASSERT_TRUE(eventually([&] { return v.said().size() == 1; }));
    EXPECT_EQ(v.voice.availability(), VoiceAvailability::ready);
    EXPECT_TRUE(v.voice.speaking());
    // Plays the part of the service reaching the end of the utterance; without it speaking would
    // stay true.
    v.set([](Service& s) { s.sounding = false; });
    EXPECT_TRUE(eventually([&] { return !v.voice.speaking(); }));
}

TEST(ThreadedVoice, StopEndsTheSpeechAndANewTextCutsIn) {
    VoiceOverFake v;
    v.voice.speak("Hola", SpeechRate::normal);
    v.voice.speak("Gracias", SpeechRate::slow);
    // Looks at the last text alone, since Hola may or may not have reached the backend before
    // Gracias replaced it. Calling said twice is sound because the list only grows: once it is not
    // empty, back has an element.
    ASSERT_TRUE(eventually([&] { return !v.said().empty() && v.said().back() == "Gracias"; }));
    // Nothing in this test clears sounding by hand, so the end of the speech has to come from
    // stop.
    v.voice.stop();
    EXPECT_TRUE(eventually([&] { return !v.voice.speaking(); }));
}

// A service without a Spanish voice, one installed that does not start, and none at all are told apart.
TEST(ThreadedVoice, ASpanishVoiceMissingFromTheServiceIsToldFromNoService) {
    const struct {
        bool answers;
        bool installed;
        VoiceAvailability told;
    } cases[] = {
        {true, true, VoiceAvailability::no_spanish_voice},
        {false, true, VoiceAvailability::service_failed},
        {false, false, VoiceAvailability::no_service},
    };
    for (const auto& c : cases) {
        // A new voice for each case, so availability starts at unknown and cannot match by a value
        // left over from the case before.
        VoiceOverFake v;
        v.set([&c](Service& s) { s.answers = c.answers, s.installed = c.installed, s.opens = false; });
        v.voice.connect();
        EXPECT_TRUE(eventually([&] { return v.voice.availability() == c.told; })) << c.answers << c.installed;
    }
}

TEST(ThreadedVoice, NoServiceMeansNoSpanishVoiceAndNothingSpeaking) {
    VoiceOverFake v;
    v.set([](Service& s) { s.answers = false, s.opens = false; });
    v.voice.connect();
    ASSERT_TRUE(eventually([&] { return v.voice.availability() == VoiceAvailability::no_service; }));
    v.voice.speak("Hola", SpeechRate::normal);
    // Polled, because speaking may be true from the call on until the failed opening has been
    // noticed.
    EXPECT_TRUE(eventually([&] { return !v.voice.speaking(); }));
    EXPECT_TRUE(v.said().empty());

    // The service comes back: the next request finds it.
    v.set([](Service& s) { s.answers = true, s.opens = true; });
    v.voice.speak("Hola", SpeechRate::normal);
    EXPECT_TRUE(eventually([&] { return v.said().size() == 1; }));
    EXPECT_EQ(v.voice.availability(), VoiceAvailability::ready);
}

TEST(ThreadedVoice, AServiceLostMidSentenceIsOpenedAgainByTheNextRequest) {
    VoiceOverFake v;
    v.voice.speak("Buenos días", SpeechRate::normal);
    ASSERT_TRUE(eventually([&] { return v.said().size() == 1; }));
    // From here sounding returns nullopt, which must end the speech although no end of the
    // utterance was reported.
    v.set([](Service& s) { s.connection_holds = false; });
    EXPECT_TRUE(eventually([&] { return !v.voice.speaking(); })) << "a lost connection ends the speech";

    v.voice.speak("Hola", SpeechRate::normal);
    EXPECT_TRUE(eventually([&] { return v.said().size() == 2; }));
    // Guards the direct read of opened. The lock is declared after v and so released before v is
    // destroyed, which matters because backend calls during the voice's shutdown would need the
    // same mutex.
    const std::lock_guard lock(v.service.mutex);
    // One opening for the first text and one after the loss.
    EXPECT_EQ(v.service.opened, 2);
}

TEST(ThreadedVoice, ASpeakIntoADeadConnectionOpensItOnceMore) {
    VoiceOverFake v;
    v.voice.connect();
    // The wait is needed: an open still to come would set connection_holds back to true and undo
    // the break made on the next line.
    ASSERT_TRUE(eventually([&] { return v.voice.availability() == VoiceAvailability::ready; }));
    v.set([](Service& s) { s.connection_holds = false; });  // died while nothing was said
    v.voice.speak("Hola", SpeechRate::normal);
    // The fake accepts no text until open has run again, so Hola appearing in said proves both the
    // reopening and that the request was kept across it.
    EXPECT_TRUE(eventually([&] { return v.said().size() == 1; }));
}

// A service whose opening hangs until the test lets it go, as Speech Dispatcher starting up can.
struct HangingService {
    std::mutex mutex;
    // Serves both directions: open announces that it has been entered, and the test announces
    // let_go. Each side waits with a predicate, so a wake-up meant for the other does no harm.
    std::condition_variable released;
    bool open_entered = false;
    bool let_go = false;
};

class HangingBackend final : public SpeechBackend {
public:
    // Takes shared ownership, unlike the fake above, because open can still be running after the
    // voice and the test's own locals are gone.
    explicit HangingBackend(std::shared_ptr<HangingService> service) : service_(std::move(service)) {}
    bool open() override {
        std::unique_lock lock(service_->mutex);
        service_->open_entered = true;
        service_->released.notify_all();
        // Waiting releases the mutex, so the test can lock it and look at the flags while open
        // hangs.
        service_->released.wait(lock, [this] { return service_->let_go; });
        return false;
    }
    bool say(const std::string&, SpeechRate) override { return false; }
    void cancel() override {}
    std::optional<bool> sounding() override { return false; }
    void close() override {}

private:
    std::shared_ptr<HangingService> service_;
};

TEST(ThreadedVoice, ClosingDoesNotWaitForAServiceThatHangsWhileStarting) {
    const auto service = std::make_shared<HangingService>();
    auto voice = std::make_unique<ThreadedVoice>(std::make_unique<HangingBackend>(service),
                                                 SpeechService::speech_dispatcher);
    voice->connect();
    {
        // The block ends the lock before the voice is used again. The predicate also covers the
        // case where open was entered before the wait began, and ten seconds bound the wait if it
        // is never entered.
        std::unique_lock lock(service->mutex);
        ASSERT_TRUE(service->released.wait_for(lock, std::chrono::seconds(10), [&] { return service->open_entered; }));
    }
    EXPECT_EQ(voice->availability(), VoiceAvailability::starting) << "no answer yet";
    // let_go is still false, so a destructor that waited for open to return would block here for
    // good.
    voice.reset();  // returns although the service is still being opened
    // Held to the end of the test: the hanging open is notified below but goes on only when this
    // lock is released. It then works on the service through its own shared pointer.
    const std::lock_guard lock(service->mutex);
    EXPECT_FALSE(service->let_go);
    service->let_go = true;  // the abandoned thread ends by itself
    service->released.notify_all();
}

}  // namespace
}  // namespace tavorin
