#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "game/services/Service.h"
#include "game/services/ServiceRequest.h"
#include "game/services/ServicesController.h"
#include "game/services/platform/KRequest.h"
#include "tests/game/services/FakeCloudSave.h"

namespace {

// A service of any type, available or not as the test says.
class HeldService : public test::RegistryService<Service> {
public:
    explicit HeldService(int type) { type_ = type; }
    bool init(engine::ValueMap&) override { return true; }
    void shutdown() override { destroyAllRequests(); }
    bool isAvailable() override { return available; }

    ServiceRequest* start(std::function<void(ServiceRequest*)> callback) {
        return startRequest("held", std::move(callback));
    }
    // A request the registry never heard of.
    ServiceRequest* startUnknown(int id, std::function<void(ServiceRequest*)> callback) {
        return addRequest(new ServiceRequest(id, "unknown", std::move(callback)));
    }
    size_t count() const { return requests_.size(); }

    bool available = true;
    std::vector<int> abandoned;

protected:
    // Dropping a request runs no callback, so this list of ids is how the tests see that it
    // happened.
    void onRequestAbandoned(ServiceRequest& request) override { abandoned.push_back(request.getId()); }
};

class ServicesPollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before the new service is added. Ids restart as well, so a test can name
        // its first request simply as 1.
        ServicesController::destroyInstance();
        KRequestManager::shared()->removeAllRequests();
        KRequest::resetIdsForTesting();
        // The clock reads the fixture's own member, so TearDown has to take it out before the
        // fixture is gone.
        ServiceRequest::setClockForTesting([this] { return now; });
        service = new HeldService(7);
        ServicesController::getInstance()->addService(service);
    }
    void TearDown() override {
        ServicesController::destroyInstance();
        KRequestManager::shared()->removeAllRequests();
        ServiceRequest::setClockForTesting(nullptr);
    }

    // Passing a whole interval makes one call worth one poll without waiting. It leaves the clock
    // alone; a test ages its requests by changing now.
    void poll() { ServicesController::getInstance()->update(ServicesController::kPollInterval); }
    // The record must still exist, because the pointer is used unchecked. A nonzero code becomes
    // the request's final state, zero ends it normally.
    static void complete(int id, int code = 0) {
        if (code == 0) {
            KRequestManager::shared()->getRequest(id)->setDone();
        } else {
            KRequestManager::shared()->getRequest(id)->setErrorCode(code, "failed");
        }
    }

    double now = 1000.0;
    HeldService* service = nullptr;
};

TEST_F(ServicesPollTest, IdsCountFromOneAndFinishedWorkCallsBackAtTheNextPoll) {
    std::vector<std::pair<int, int>> calls;  // id, state
    auto record = [&](ServiceRequest* r) { calls.push_back({r->getId(), r->getState()}); };
    ServiceRequest* first = service->start(record);
    ServiceRequest* second = service->start(record);
    ServiceRequest* third = service->start(record);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(second->getId(), 2);
    // Requests 1 and 3 finish and 2 does not, so one poll gives {1, 0} and {3, 9303} in starting
    // order and leaves 3 - 2 = 1 request.
    complete(1);
    complete(3, 9303);
    poll();
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 0}, {3, 9303}}));
    EXPECT_EQ(service->count(), 1u);
    EXPECT_TRUE(service->hasRequest(2));
    EXPECT_EQ(KRequestManager::shared()->getRequest(1), nullptr);
    (void)third;
}

TEST_F(ServicesPollTest, RequestsInProgressPastTwoMinutesAreAbandonedWithoutCallback) {
    // The limit itself still counts as in time: 120.0 is kept and 120.5 is dropped.
    const struct {
        double age;
        bool kept;
    } cases[] = {{119.5, true}, {120.0, true}, {120.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        int callbacks = 0;
        // The clock runs on from case to case, so age is measured from here: the first case starts
        // at 1000 and polls at 1119.5, where the second one starts.
        const double start = now;
        ServiceRequest* request = service->start([&](ServiceRequest*) { ++callbacks; });
        const int id = request->getId();
        now = start + c.age;
        poll();
        EXPECT_EQ(callbacks, 0);
        EXPECT_EQ(service->hasRequest(id), c.kept);
        EXPECT_EQ(KRequestManager::shared()->getRequest(id) != nullptr, c.kept);
        EXPECT_EQ(std::count(service->abandoned.begin(), service->abandoned.end(), id), c.kept ? 0 : 1);
        // A kept request would grow too old during the next case, and its callback refers to a
        // counter that lives only for this pass.
        if (c.kept) service->deleteRequest(id);
    }
}

TEST_F(ServicesPollTest, UnknownIdEndsAtMinusOneWithOneCallback) {
    std::vector<int> states;
    service->startUnknown(42, [&](ServiceRequest* r) { states.push_back(r->getState()); });
    // The first poll finds no record for 42 and ends the request; the second shows that it is not
    // reported again.
    poll();
    poll();
    EXPECT_EQ(states, std::vector<int>{-1});
    EXPECT_EQ(service->count(), 0u);
}

TEST_F(ServicesPollTest, RequestMadeInACallbackIsPolledAtTheNextTick) {
    int inner = 0;
    service->start([&](ServiceRequest*) {
        ServiceRequest* next = service->start([&](ServiceRequest*) { ++inner; });
        complete(next->getId());  // already finished, yet not seen in this pass
    });
    complete(1);
    poll();
    EXPECT_EQ(inner, 0);
    // The one left is the inner request; the outer one ended in this pass.
    EXPECT_EQ(service->count(), 1u);
    poll();
    EXPECT_EQ(inner, 1);
}

TEST_F(ServicesPollTest, UnavailableOrSuspendedServiceNeitherEndsNorTimesOut) {
    int callbacks = 0;
    service->start([&](ServiceRequest*) { ++callbacks; });
    service->available = false;
    // Far past the 120 second limit, yet the request must survive while the service is
    // unavailable.
    now += 500;
    poll();
    EXPECT_EQ(service->count(), 1u);

    service->available = true;
    service->setStatus(1);  // suspended
    poll();
    EXPECT_EQ(service->count(), 1u);

    // Back: polled again, and old enough to be dropped.
    service->setStatus(0);
    poll();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(service->count(), 0u);
    EXPECT_EQ(service->abandoned, std::vector<int>{1});
}

TEST_F(ServicesPollTest, ServicesAreFoundByType) {
    EXPECT_EQ(ServicesController::getInstance()->getService(7), service);
    EXPECT_EQ(ServicesController::getInstance()->getService(2), nullptr);
}

// Completions come from worker threads while the main thread polls; every
// request ends once, with the state its worker stored.
TEST_F(ServicesPollTest, WorkersCompleteWhileTheMainThreadPolls) {
    constexpr int kRequests = 400;
    constexpr int kWorkers = 4;
    std::vector<std::shared_ptr<KRequest>> records;
    // Ids start at 1, so slot 0 stays unused. States begin at 1, which no worker stores, so a
    // missed callback cannot pass for success.
    std::vector<int> seen(kRequests + 1, 0);
    std::vector<int> states(kRequests + 1, 1);
    for (int i = 0; i < kRequests; ++i) {
        // These callbacks run inside poll() on the main thread, so the two vectors need no lock.
        ServiceRequest* request = service->start([&](ServiceRequest* r) {
            ++seen[r->getId()];
            states[r->getId()] = r->getState();
        });
        auto record = KRequestManager::shared()->getRequest(request->getId());
        // Two steps are pending, so a normal request is finished by the second decPending() and
        // not by the first.
        record->setPending(2);
        // The shared pointer keeps the record alive for its worker even after the manager has let
        // it go.
        records.push_back(record);
    }
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&records, w] {
            std::mt19937 random(static_cast<unsigned>(w));
            // Each worker steps by kWorkers from its own index, so worker 1 takes 1, 5, 9 and so
            // on, and no record has two workers.
            for (size_t i = w; i < records.size(); i += kWorkers) {
                if (random() % 8 == 0) std::this_thread::yield();
                KRequest& record = *records[i];
                if (record.getId() % 5 == 0) {
                    record.setErrorCode(9300 + record.getId() % 7, "worker failure");
                } else {
                    record.decPending();
                    record.decPending();
                }
            }
        });
    }
    int polls = 0;
    // The cap ends the loop if some request never finishes. The clock stands still here, so
    // nothing can leave by timing out.
    while (service->count() > 0 && polls < 100000) {
        poll();
        ++polls;
    }
    for (auto& worker : workers) worker.join();
    // Picks up completions that arrived after the loop gave up at its cap.
    poll();
    EXPECT_EQ(service->count(), 0u);
    for (int id = 1; id <= kRequests; ++id) {
        ASSERT_EQ(seen[id], 1) << id;
        // Id 10 is a multiple of 5 and must end with 9300 + 10 % 7 = 9303; id 11 must end with 0.
        EXPECT_EQ(states[id], id % 5 == 0 ? 9300 + id % 7 : 0) << id;
    }
}

}  // namespace
