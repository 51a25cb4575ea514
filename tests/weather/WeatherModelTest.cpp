// The weather service under random use: requests, forced requests, cache clears, cancels and object deaths over
// several objects and cities, against a server that answers each request at random (a forecast after a random
// pause, 404, an empty body or a page that is no forecast). Whatever the order, each callback runs at most
// once and never after its object died, no city's status item is left queued or downloading once the queue is
// idle, and no script reference outlives the objects.

#include "WeatherServiceFixture.h"

#include <array>
#include <random>
#include <set>

namespace {

using namespace weathertest;

const char* const kCounters = R"lua(
counts, most, late, dead = {}, 0, 0, {}
function counted(tag)
    return function(failed, city)
        counts[tag] = (counts[tag] or 0) + 1
        if counts[tag] > most then most = counts[tag] end
        if dead[tag] then late = late + 1 end
    end
end
)lua";

ScriptedResponse RandomAnswer(std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: return ScriptedResponse::Plain(404, {}, kForecast);
        case 1: return ScriptedResponse::Plain(200, {}, "");
        case 2: return ScriptedResponse::Plain(200, {}, "<html>no forecast</html>");
        default: {
            ScriptedResponse answer = ScriptedResponse::Plain(200, {}, kForecast);
            answer.steps.front().pause = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 15)(random));
            return answer;
        }
    }
}

class WeatherModel {
public:
    WeatherModel(lua_State* state, std::uint32_t seed) : state_(state), random_(seed) {}

    // The script function of a new request, counted under its own tag, and the tag.
    tarnwell::LuaObjectRef NewCallback(std::size_t slot) {
        const std::string tag = std::to_string(++requests_);
        tags_[slot].insert(tag);
        lua_getglobal(state_, "counted");
        lua_pushstring(state_, tag.c_str());
        lua_call(state_, 1, 1);
        tarnwell::LuaObjectRef function(state_, -1);
        lua_pop(state_, 1);
        return function;
    }
    // From now on a callback of the slot's requests is late.
    void Died(std::size_t slot) {
        for (const std::string& tag : tags_[slot]) {
            testkit::Eval(state_, "dead['" + tag + "'] = true");
        }
        tags_[slot].clear();
    }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

private:
    lua_State* state_;
    std::mt19937 random_;
    std::size_t requests_ = 0;
    std::array<std::set<std::string>, 3> tags_;
};

TEST_F(WeatherServiceTest, RandomRequestsCancelsAndDeathsKeepTheInvariants) {
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 serverRandom(seed * 7919U);
        ScriptedHttpServer server([&](const testkit::RecordedRequest&) { return RandomAnswer(serverRandom); });
        SetServer(server.Url("/forecast?loc=%ls"));
        ASSERT_EQ(testkit::Eval(state_.get(), kCounters + std::string("return 'ok'")), "ok");
        WeatherModel model(state_.get(), seed);
        std::array<std::unique_ptr<AccuWeather>, 3> services;
        std::vector<City> cities;
        for (const char* code : {"P", "Q", "R", "S"}) cities.push_back(MakeCity(code));

        for (int step = 0; step < 150; ++step) {
            const std::size_t slot = static_cast<std::size_t>(model.Pick(3));
            std::unique_ptr<AccuWeather>& service = services[slot];
            const City& city = cities[static_cast<std::size_t>(model.Pick(4))];
            const int action = model.Pick(20);
            if (service == nullptr) {
                service = std::make_unique<AccuWeather>(log_.channel(), store_);
            } else if (action < 11) {
                service->BeginGetForecast(city, action < 3, model.NewCallback(slot));
            } else if (action < 13) {
                service->CancelAllRequests();
            } else if (action < 15) {
                service.reset();
                model.Died(slot);
            } else if (action < 17) {
                service->ClearCache(city);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(model.Pick(8)));
            }
            // A few dispatcher steps at a time, so that objects also die and cancel with callbacks posted.
            for (int i = model.Pick(4); i > 0; --i) dispatcher_.ProcessOne();
        }

        EXPECT_TRUE(PumpUntil([&] {
            for (const City& city : cities) {
                const std::int32_t status = Status(city);
                if (status == 1 || status == 2) return false;
            }
            return true;
        })) << "a city left queued or downloading";
        Pump(std::chrono::milliseconds(20));
        for (std::size_t slot = 0; slot < services.size(); ++slot) {
            services[slot].reset();
            model.Died(slot);
        }
        Pump(std::chrono::milliseconds(20));
        EXPECT_EQ(testkit::Eval(state_.get(), "return most"), "1") << "a callback ran twice (or none ran)";
        EXPECT_EQ(testkit::Eval(state_.get(), "return late"), "0") << "a callback ran after its object died";
        EXPECT_EQ(ScriptReferences(), 0) << "a callback is still referenced";
    }
}

}  // namespace
