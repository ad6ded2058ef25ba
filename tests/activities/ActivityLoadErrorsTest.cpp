/*
 * Feeds small broken scenes to the scene loader as JSON text and checks that each is refused with
 * an error a level author can act on. One table drives the test: a row pairs the JSON with two
 * pieces of text, the place and the fault, and both must appear in the exception's message.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"

namespace {

using platform::SceneLoader;

// Authoring faults that would leave a level that cannot end are load errors naming the file and
// the component's place.
using ActivityLoadErrors = testing_support::EngineFixture;

TEST_F(ActivityLoadErrors, NameTheFileThePlaceAndTheFault) {
    struct Case {
        const char* name;
        const char* json;
        // Indices in the path count from 0: Rules is the second object of its scene, so its first
        // component is /objects/1/components/0. A bad field value adds the field's name, as in
        // /noOfAttemps.
        const char* where;
        const char* fault;
    } const cases[] = {
        {"quiz without questions",
         R"({"objects": [{"name": "L", "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}],
             "components": [{"type": "Quiz", "optionsButtons": ["L/B0", "L/B1", "L/B2"]}]}]})",
         "levels/bad.json: /objects/0/components/0", "at least one question"},
        {"quiz question no button can answer",
         R"({"objects": [{"name": "L", "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}],
             "components": [{"type": "Quiz", "optionsButtons": ["L/B0", "L/B1", "L/B2"],
                             "questions": [{"answer": 9, "options": [1, 2, 3]}]}]}]})",
         "levels/bad.json: /objects/0/components/0", "no button carries the answer 9"},
        {"drag piece without target",
         R"({"objects": [{"name": "Piece"}, {"name": "Rules", "components": [
             {"type": "DragNDrop", "activityPerformer": "Piece"}]}]})",
         "levels/bad.json: /objects/1/components/0", "drop \"target\""},
        {"match of no attempts",
         R"({"objects": [{"name": "L", "components": [{"type": "BasketBallMatch", "noOfAttemps": 0}]}]})",
         "levels/bad.json: /objects/0/components/0/noOfAttemps", "above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)SceneLoader::LoadString(engine(), c.json, "levels/bad.json");
            // Reached only if the load did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const platform::SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

}  // namespace
