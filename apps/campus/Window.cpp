#include "Window.h"

#include "ContentWatch.h"
#include "GameReload.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include "activities/fightclub/FightClubUIManager.h"
#include "audio/mixer/SoundMixer.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "device/DeviceInfo.h"
#include "game/Game.h"
#include "game/LanguageChoice.h"
#include "input/Input.h"
#include "mission/SceneNames.h"
#include "net/CurlHttpClient.h"
#include "progress/PrefsHandler.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/Png.h"
#include "render/gl/Renderer.h"
#include "scene/Scenes.h"
#include "screens/GamePlayUIManager.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/UiPointer.h"

namespace campus {
namespace {

// The frame time handed to the engine; a stall (a dragged window) is not a leap in the game.
constexpr double kMaxFrameSeconds = 0.1;

struct SdlSession {
    // Long compositions (a Chinese phrase) arrive whole rather than cut at 32 bytes.
    bool hinted = SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    ~SdlSession() { SDL_Quit(); }
};

// A button the keyboard or gamepad presses, when it is on screen.
void Press(platform::Engine& engine, const char* path) {
    if (platform::SceneObject* o = engine.Find(path)) {
        if (auto* b = o->GetComponent<platform::Button>()) b->Click();
    }
}

// The fault panel's titles: broken content (which a reload can mend) or saved progress that cannot
// be used (a full disk, a permission fault, another game on the folder), which the player must mend.
constexpr const char* kContentFaultTitle = "Content error (F5 reloads)";
constexpr const char* kStoreFaultTitle = "Saved progress cannot be used";

// Escape and the gamepad's Start: the level's HUD (or the Fight Club's screens) pause or, on the
// pause screen, resume.
void TogglePause(platform::Engine& engine) {
    platform::SceneObject* hud = engine.Find("HUD");
    platform::SceneObject* fightClub = engine.Find("FightClubUI");
    if (auto* ui = hud ? hud->GetComponent<game::GamePlayUIManager>() : nullptr) {
        ui->TogglePause();
    } else if (auto* fight = fightClub ? fightClub->GetComponent<game::FightClubUIManager>() : nullptr) {
        fight->TogglePause();
    }
}

// The game at the scene of that name: the splash at start, the scene being played on a reload.
// `place`, when given, is stored as the current mode and level first (the start, not a reload).
std::unique_ptr<game::Game> StartGame(const WindowOptions& options, const std::string& scene,
                                      const std::optional<std::pair<int, int>>& place) {
    game::GameOptions gameOptions{options.contentDir, options.dataDir, 1};
    gameOptions.systemLocale = game::LanguageChoice::SystemLocale();
    auto g = std::make_unique<game::Game>(gameOptions);
    // A player's game is online: the promotion panels fetch their catalogues in the background
    // and keep them with the player's data.
    g->engine().SetHttp(std::make_unique<platform::CurlHttpClient>());
    g->engine().device().SetPersistentDataPath(options.dataDir);
    if (place) {
        game::PrefsHandler::CurrentMode(place->first);
        game::PrefsHandler::CurrentLevel(place->second);
    }
    g->LoadScene(scene);
    return g;
}

// While a text input field has the keyboard, keys edit it instead of playing: typed text and the
// input method's composition go to the field; Backspace, Enter and Escape edit or end the edit.
// Returns whether the event was the field's.
bool HandleTextEvent(const SDL_Event& e, platform::Engine& engine, platform::UiKeyboard& keyboard) {
    if (!keyboard.wantsText(engine)) return false;
    switch (e.type) {
        case SDL_TEXTINPUT:
            keyboard.Text(engine, e.text.text);
            return true;
        case SDL_TEXTEDITING:
            keyboard.Compose(engine, e.edit.text);
            return true;
        case SDL_TEXTEDITING_EXT:  // a composition too long for the plain event
            keyboard.Compose(engine, e.editExt.text ? e.editExt.text : "");
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                keyboard.Backspace(engine);  // held down, it repeats
            } else if (!e.key.repeat &&
                       (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                keyboard.Enter(engine);
            } else if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) {
                keyboard.Release(engine);
            }
            return true;
        case SDL_KEYUP:
            return true;
        default:
            return false;
    }
}

// Turns the system's text input (and its input method) on while a field has the keyboard, with
// the candidate window placed at the field.
void FollowTextFocus(platform::Engine& engine, platform::UiKeyboard& keyboard,
                     const platform::UiCanvas& canvas, float dpi) {
    platform::InputField* field = keyboard.focused(engine);
    if (!field) {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        return;
    }
    if (!SDL_IsTextInputActive()) {
        const platform::ScreenRect r = platform::RectOf(field->Owner(), canvas);
        SDL_Rect at{static_cast<int>(r.x / dpi), static_cast<int>(r.y / dpi), static_cast<int>(r.w / dpi),
                    static_cast<int>(r.h / dpi)};
        SDL_SetTextInputRect(&at);
        SDL_StartTextInput();
    }
}

// Keys, mouse and gamepad buttons that reach the game.
void HandleGameEvent(const SDL_Event& e, platform::Engine& engine, const platform::UiCanvas& canvas,
                     float dpi, platform::UiPointer& pointer) {
    if (HandleTextEvent(e, engine, pointer.keyboard())) return;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_SPACE || e.key.keysym.sym == SDLK_RETURN) {
                Press(engine, "HUD/ActionBtn");
            } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                TogglePause(engine);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.Down(engine, canvas, static_cast<float>(e.button.x) * dpi,
                             static_cast<float>(e.button.y) * dpi);
            break;
        case SDL_MOUSEMOTION:
            pointer.Move(engine, canvas, static_cast<float>(e.motion.x) * dpi,
                         static_cast<float>(e.motion.y) * dpi);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.Up(engine, canvas, static_cast<float>(e.button.x) * dpi,
                           static_cast<float>(e.button.y) * dpi);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) Press(engine, "HUD/ActionBtn");
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) TogglePause(engine);
            break;
        default:
            break;
    }
}

}  // namespace

int RunWindow(const WindowOptions& options) {
    SdlSession sdl;
    if (!sdl.ok) {
        std::cerr << "campus: no window: " << SDL_GetError() << "\n";
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("Campus Years", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "campus: no window: " << SDL_GetError() << "\n";
        return 2;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::cerr << "campus: no OpenGL 3.3 core context: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        return 2;
    }
    SDL_GL_SetSwapInterval(1);
    // Text input is on only while a field is being edited, so the input method stays out of play.
    SDL_StopTextInput();
    platform::Log::SetSink([](platform::LogLevel level, std::string_view line) {
        std::cerr << (level == platform::LogLevel::Error ? "error: " : "") << line << "\n";
    });
    int status = 0;
    {
        std::unique_ptr<platform::Renderer> renderer;
        try {
            renderer = std::make_unique<platform::Renderer>(options.contentDir);
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            status = 2;
        }
        platform::SoundMixer mixer(options.contentDir);
        std::string contentError;
        // The first start goes to the chosen place (or the splash), a reload to the scene being played.
        std::string faultTitle = kContentFaultTitle;
        bool first = true;
        GameReload games([&](const std::string& scene) {
            return StartGame(options, scene, first ? options.place : std::nullopt);
        });
        // Reads the shaders and the content again and restarts the scene being played. Shaders that do
        // not build leave the game running; content that does not load ends it, and the fault shows in
        // a panel until a reload succeeds.
        const auto reload = [&] {
            std::unique_ptr<platform::Renderer> freshRenderer;
            try {
                freshRenderer = std::make_unique<platform::Renderer>(options.contentDir);
            } catch (const std::exception& e) {
                contentError = e.what();
            }
            if (freshRenderer) {
                mixer.StopAll();
                renderer = std::move(freshRenderer);
                if (first) {
                    games.StartAt(options.place ? game::kGameplayScene : game::kSplashScene);
                    first = !games.game();
                } else {
                    games.Reload();
                }
                contentError = games.error();
            }
            if (contentError.empty()) {
                SDL_SetWindowTitle(window, "Campus Years");
            } else {
                faultTitle = games.storeFault() ? kStoreFaultTitle : kContentFaultTitle;
                std::cerr << "campus: " << (games.storeFault() ? "" : "content error: ") << contentError
                          << "\n";
                SDL_SetWindowTitle(window, "Campus Years - content error");
            }
        };
        // The watch looks at the files before the first start reads them, so a change made while a slow
        // start is still loading is seen and reloaded.
        std::optional<ContentWatch> watch;
        if (options.watch) watch.emplace(options.contentDir);
        if (!options.startFault.empty()) {
            contentError = options.startFault;
            faultTitle = kStoreFaultTitle;
        } else if (renderer) {
            reload();
        }
        std::optional<SDL_GameController*> pad;
        platform::UiPointer pointer;
        bool shoot = false;
        const auto started = std::chrono::steady_clock::now();
        auto last = started;
        bool running = renderer != nullptr;
        while (running) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            const float dpi = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
            const platform::UiCanvas canvas{static_cast<float>(w), static_cast<float>(h)};
            bool reloadNow = false;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    running = false;
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F5) {
                    reloadNow = true;
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                    shoot = !options.screenshot.empty();
                } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
                    if (!pad) pad = SDL_GameControllerOpen(e.cdevice.which);
                } else if (game::Game* playing = games.game()) {
                    HandleGameEvent(e, playing->engine(), canvas, dpi, pointer);
                }
                // The long composition's text is the application's to free, handled or not.
                if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
            }
            if (!running) break;
            const auto now = std::chrono::steady_clock::now();
            if (watch && watch->Poll(std::chrono::duration<double>(now - started).count())) reloadNow = true;
            if (reloadNow && options.startFault.empty()) reload();
            const double dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
            last = now;
            if (game::Game* playing = games.game()) {
                platform::Engine& engine = playing->engine();
                // Movement axes from the keys held now, or the left stick when it is pushed further.
                const Uint8* keys = SDL_GetKeyboardState(nullptr);
                const auto held = [&](SDL_Scancode a, SDL_Scancode b) {
                    return keys[a] || keys[b] ? 1.0f : 0.0f;
                };
                float x = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
                float y = held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
                if (pad && *pad) {
                    const float sx =
                        static_cast<float>(SDL_GameControllerGetAxis(*pad, SDL_CONTROLLER_AXIS_LEFTX)) /
                        32767.0f;
                    const float sy =
                        -static_cast<float>(SDL_GameControllerGetAxis(*pad, SDL_CONTROLLER_AXIS_LEFTY)) /
                        32767.0f;
                    if (std::abs(sx) > std::abs(x) && std::abs(sx) > 0.2f) x = sx;
                    if (std::abs(sy) > std::abs(y) && std::abs(sy) > 0.2f) y = sy;
                }
                // Letters typed into a field do not walk the player.
                if (pointer.keyboard().wantsText(engine)) x = y = 0;
                engine.input().SetAxis("Horizontal", x);
                engine.input().SetAxis("Vertical", y);
                engine.Tick(dt);
                // The exit confirmation ends the game as closing the window does.
                if (engine.QuitRequested()) running = false;
                FollowTextFocus(engine, pointer.keyboard(), canvas, dpi);
                mixer.Update(engine);
                renderer->ApplyQuality(engine.quality().current());
                renderer->Draw(engine, w, h, pointer.pressed(engine));
            } else {
                renderer->Clear(w, h);
            }
            if (!contentError.empty()) {
                renderer->DrawMessage(w, h, faultTitle, contentError);
            }
            if (shoot) {
                shoot = false;
                try {
                    platform::SavePng(options.screenshot, platform::ReadBoundFramebuffer(w, h));
                    platform::Log::Info("Screenshot saved: " + options.screenshot.string());
                } catch (const std::exception& err) {
                    platform::Log::Error(err.what());
                }
            }
            SDL_GL_SwapWindow(window);
        }
        // Content that never loaded is a failed start.
        if (renderer && !games.game()) status = 2;
        mixer.StopAll();
        if (pad && *pad) SDL_GameControllerClose(*pad);
        games.End();
        renderer.reset();
    }
    platform::Log::SetSink(nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace campus
