#pragma once
// The in-game options console of development builds: a container of actions and int and float
// properties, grouped by category, that testers use from an ImGui panel. The container works without
// any window (headless runs and tests list options and change properties through it); the panel
// draws only once a window is attached.
//
// The panel opens with the backquote key or a three-finger tap while the trigger is enabled, and only
// while the game has enabled the console. With error notifications on, every logged error shows a
// badge in the corner until the panel is opened.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class DebugConsole {
public:
    enum class OptionKind : uint8_t { Action, Int, Float };
    struct IntRange {
        int min = 0;
        int max = 0;
    };
    struct FloatRange {
        float min = 0.f;
        float max = 0.f;
    };
    struct Option {
        OptionKind kind = OptionKind::Action;
        std::string category;
        std::string name;
        std::function<void()> action;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::optional<IntRange> intRange;
        std::optional<FloatRange> floatRange;
    };

    static constexpr size_t MaxRecentErrors = 50;

    DebugConsole();
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // The console the application draws.
    static DebugConsole& Instance();

    // Options keep the order they were added in; adding a name again in the same category replaces
    // the old option in its place. A range with min > max is swapped.
    void AddAction(std::string category, std::string name, std::function<void()> action);
    void AddInt(std::string category, std::string name, std::function<int()> getter,
                std::function<void(int)> setter, std::optional<IntRange> range = std::nullopt);
    void AddFloat(std::string category, std::string name, std::function<float()> getter,
                  std::function<void(float)> setter, std::optional<FloatRange> range = std::nullopt);
    void RemoveCategory(std::string_view category);
    void Clear();

    const std::vector<Option>& Options() const { return options_; }
    // Categories in the order their first option was added.
    std::vector<std::string> Categories() const;
    // By "Category/Name" or by name alone (the first with that name).
    const Option* Find(std::string_view name) const;

    // What the panel's widgets do. False (logged) for an unknown name or an option of another kind.
    bool Invoke(std::string_view name);
    // Clamped to the option's range; raises OnPropertyChanged after the setter ran.
    bool SetInt(std::string_view name, int value);
    // Non-finite values are refused.
    bool SetFloat(std::string_view name, float value);
    std::optional<int> GetInt(std::string_view name) const;
    std::optional<float> GetFloat(std::string_view name) const;
    // For a property the game changed itself: tells the console's listeners.
    void NotifyPropertyChanged(std::string_view name);

    Event<const std::string&> OnPropertyChanged;
    Event<bool> OnPanelVisibilityChanged;
    // Raised for every error logged while error notifications are on.
    Event<const std::string&> OnErrorLogged;

    // Off: the panel closes and cannot be opened.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    // The opening gestures (backquote, three fingers).
    void SetTriggerEnabled(bool enabled) { triggerEnabled_ = enabled; }
    bool IsTriggerEnabled() const { return triggerEnabled_; }
    void SetErrorNotificationsEnabled(bool enabled);
    bool AreErrorNotificationsEnabled() const { return errorSink_ != 0; }

    bool IsPanelVisible() const { return panelVisible_; }
    // Showing needs the console enabled; hiding always works. Raises OnPanelVisibilityChanged on change.
    void SetPanelVisible(bool visible);
    void Toggle() { SetPanelVisible(!panelVisible_); }

    // Once a frame, after input is gathered: watches the opening gestures and takes logged errors in.
    void Update();

    // Errors logged since the panel was last open (the badge), and the latest ones for the panel.
    int UnseenErrorCount() const { return unseenErrors_; }
    const std::deque<std::string>& RecentErrors() const { return recentErrors_; }
    void ClearErrors();

    // The window the panel draws in; false without a window or GL context. ImGui starts on the
    // window's context the first time the panel or the badge shows (a run that never shows them pays
    // nothing for it); when its backends do not start, that is logged and the window let go. Detach
    // before the window (and its context) goes.
    bool AttachWindow(SDL_Window* window, void* glContext);
    void DetachWindow();
    bool HasWindow() const { return window_ != nullptr; }
    bool HasStartedImGui() const { return imguiReady_; }
    // Window events go here first; true when the open panel takes the event away from the game.
    bool HandleEvent(const SDL_Event& event);
    // Builds and draws the panel (or the badge) for this frame; nothing without a window.
    void Draw();

private:
    Option* FindMutable(std::string_view name, OptionKind kind);
    void Add(Option option);
    void TakeLoggedErrors();
    // False (logged) when a backend does not start.
    bool StartImGui();
    void DrawPanel();
    void DrawBadge();
    int FingersDown() const;

    std::vector<Option> options_;
    bool enabled_ = false;
    bool triggerEnabled_ = false;
    bool panelVisible_ = false;
    bool gestureArmed_ = true;
    std::vector<int64_t> rawFingers_;  // from window events, seen before single-touch filtering
    uint64_t errorSink_ = 0;
    // The log may be written from other threads: errors wait here for Update. Shared with the sink,
    // which the log may still call just after it was removed.
    struct PendingErrors;
    std::shared_ptr<PendingErrors> pending_;
    std::deque<std::string> recentErrors_;
    int unseenErrors_ = 0;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool imguiReady_ = false;
    void* imguiContext_ = nullptr;
};

}  // namespace engine
