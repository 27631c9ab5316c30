/*
 * Keeps a list of named actions and properties that code can invoke or set by name and that an
 * ImGui panel shows as widgets. Panel edits go through the same Invoke, SetInt and SetFloat calls
 * as code does. Update moves logged errors from the log sink's queue into the console and watches
 * for the key or finger gesture that toggles the panel. Draw starts ImGui on first need and shows
 * either the panel or a badge counting unseen errors. HandleEvent feeds ImGui and tells the caller
 * whether it wants the event.
 */
#include "engine/platform/DebugConsole.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

// Queue between the log sink, which may run on whichever thread logs, and TakeLoggedErrors. It is
// shared by pointer, so a sink still held by the log never points at a destroyed console.
struct DebugConsole::PendingErrors {
    std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

const char* KindName(DebugConsole::OptionKind kind) {
    switch (kind) {
        case DebugConsole::OptionKind::Action:
            return "action";
        case DebugConsole::OptionKind::Int:
            return "int property";
        case DebugConsole::OptionKind::Float:
            return "float property";
    }
    return "option";
}

// Accepts the bare name or "category/name". The length is compared first, which keeps the index of
// the slash in range: category "Game" and name "Speed" match only a path of 4 + 1 + 5 = 10
// characters.
bool Matches(const DebugConsole::Option& o, std::string_view name) {
    if (o.name == name) return true;
    return name.size() == o.category.size() + 1 + o.name.size() &&
           name.substr(0, o.category.size()) == o.category && name[o.category.size()] == '/' &&
           name.substr(o.category.size() + 1) == o.name;
}

}  // namespace

DebugConsole::DebugConsole() : pending_(std::make_shared<PendingErrors>()) {
    // Makes the log exist before this console, so a static console goes before the log at exit and
    // can still remove its sink.
    Log::ErrorCount();
}

DebugConsole::~DebugConsole() {
    // The sink is removed first, so no more errors are queued for a console that is going away.
    SetErrorNotificationsEnabled(false);
    DetachWindow();
}

DebugConsole& DebugConsole::Instance() {
    static DebugConsole console;
    return console;
}

// Category and name together identify an option. Adding the same pair again replaces the old entry
// in place, so it keeps its position in the panel.
void DebugConsole::Add(Option option) {
    for (Option& existing : options_) {
        if (existing.category == option.category && existing.name == option.name) {
            existing = std::move(option);
            return;
        }
    }
    options_.push_back(std::move(option));
}

void DebugConsole::AddAction(std::string category, std::string name, std::function<void()> action) {
    Option o;
    o.kind = OptionKind::Action;
    o.category = std::move(category);
    o.name = std::move(name);
    o.action = std::move(action);
    Add(std::move(o));
}

void DebugConsole::AddInt(std::string category, std::string name, std::function<int()> getter,
                          std::function<void(int)> setter, std::optional<IntRange> range) {
    Option o;
    o.kind = OptionKind::Int;
    o.category = std::move(category);
    o.name = std::move(name);
    o.getInt = std::move(getter);
    o.setInt = std::move(setter);
    // A reversed range such as 10 to 1 becomes 1 to 10; std::clamp in SetInt requires min not to
    // exceed max.
    if (range && range->min > range->max) std::swap(range->min, range->max);
    o.intRange = range;
    Add(std::move(o));
}

void DebugConsole::AddFloat(std::string category, std::string name, std::function<float()> getter,
                            std::function<void(float)> setter, std::optional<FloatRange> range) {
    Option o;
    o.kind = OptionKind::Float;
    o.category = std::move(category);
    o.name = std::move(name);
    o.getFloat = std::move(getter);
    o.setFloat = std::move(setter);
    // Tested before the swap, because comparisons with NaN are false and would let such a range
    // through. The message uses o.name since name has already been moved from.
    if (range && !(std::isfinite(range->min) && std::isfinite(range->max))) {
        LogError("DebugConsole: range of '", o.name, "' is not finite; shown without one");
        range.reset();
    }
    if (range && range->min > range->max) std::swap(range->min, range->max);
    o.floatRange = range;
    Add(std::move(o));
}

void DebugConsole::RemoveCategory(std::string_view category) {
    std::erase_if(options_, [category](const Option& o) { return o.category == category; });
}

void DebugConsole::Clear() {
    options_.clear();
}

std::vector<std::string> DebugConsole::Categories() const {
    std::vector<std::string> out;
    // Linear search keeps the categories in the order they were first added, which is the order
    // the panel shows them in.
    for (const Option& o : options_)
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    return out;
}

const DebugConsole::Option* DebugConsole::Find(std::string_view name) const {
    // The first match wins, so a bare name used in two categories finds the earlier one; the full
    // path tells them apart.
    for (const Option& o : options_)
        if (Matches(o, name)) return &o;
    return nullptr;
}

// Like Find, but requires the kind and logs why nothing is returned. The search stops at the first
// name match, even when a later option with that name has the right kind.
DebugConsole::Option* DebugConsole::FindMutable(std::string_view name, OptionKind kind) {
    for (Option& o : options_) {
        if (!Matches(o, name)) continue;
        if (o.kind == kind) return &o;
        LogError("DebugConsole: '", name, "' is an ", KindName(o.kind), ", not an ", KindName(kind));
        return nullptr;
    }
    LogError("DebugConsole: no option '", name, "'");
    return nullptr;
}

bool DebugConsole::Invoke(std::string_view name) {
    Option* o = FindMutable(name, OptionKind::Action);
    if (!o) return false;
    // The action may add or remove options: call a copy.
    const std::function<void()> action = o->action;
    if (action) action();
    // True means the option was found, even if it holds no function to call.
    return true;
}

bool DebugConsole::SetInt(std::string_view name, int value) {
    Option* o = FindMutable(name, OptionKind::Int);
    if (!o) return false;
    // For a range of 1 to 10, a value of 15 reaches the setter as 10.
    if (o->intRange) value = std::clamp(value, o->intRange->min, o->intRange->max);
    // The setter may change the option list and leave o dangling, so the name for the event is
    // copied before the call, as is the setter itself.
    const std::string changed = o->name;
    const std::function<void(int)> setter = o->setInt;
    if (setter) setter(value);
    OnPropertyChanged.Raise(changed);
    return true;
}

bool DebugConsole::SetFloat(std::string_view name, float value) {
    // Refused up front, since std::clamp would pass NaN through to the setter.
    if (!std::isfinite(value)) {
        LogError("DebugConsole: refused a non-finite value for '", name, "'");
        return false;
    }
    Option* o = FindMutable(name, OptionKind::Float);
    if (!o) return false;
    if (o->floatRange) value = std::clamp(value, o->floatRange->min, o->floatRange->max);
    const std::string changed = o->name;
    const std::function<void(float)> setter = o->setFloat;
    if (setter) setter(value);
    OnPropertyChanged.Raise(changed);
    return true;
}

std::optional<int> DebugConsole::GetInt(std::string_view name) const {
    const Option* o = Find(name);
    // A missing option, another kind or an absent getter all give nullopt, without the log message
    // that SetInt would write.
    if (!o || o->kind != OptionKind::Int || !o->getInt) return std::nullopt;
    return o->getInt();
}

std::optional<float> DebugConsole::GetFloat(std::string_view name) const {
    const Option* o = Find(name);
    if (!o || o->kind != OptionKind::Float || !o->getFloat) return std::nullopt;
    return o->getFloat();
}

// For values changed by other means than SetInt or SetFloat: raises the same event without calling
// a setter or checking that the option exists.
void DebugConsole::NotifyPropertyChanged(std::string_view name) {
    OnPropertyChanged.Raise(std::string(name));
}

void DebugConsole::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Hidden through SetPanelVisible, so listeners hear of it if the panel was open.
    if (!enabled) SetPanelVisible(false);
}

// Showing needs the console enabled, while hiding is always allowed. The event is raised only on a
// real change, and opening the panel marks all errors as seen.
void DebugConsole::SetPanelVisible(bool visible) {
    if (visible && !enabled_) return;
    if (visible == panelVisible_) return;
    panelVisible_ = visible;
    if (visible) unseenErrors_ = 0;
    OnPanelVisibilityChanged.Raise(visible);
}

void DebugConsole::SetErrorNotificationsEnabled(bool enabled) {
    // A non-zero errorSink_ means a sink is installed, so repeated calls neither add a second one
    // nor remove one twice.
    if (enabled == (errorSink_ != 0)) return;
    if (!enabled) {
        Log::RemoveSink(errorSink_);
        errorSink_ = 0;
        return;
    }
    // Captures the shared queue rather than the console. The text is copied under the lock,
    // because the view is only good for the duration of the call.
    errorSink_ = Log::AddSink([pending = pending_](LogLevel level, std::string_view message) {
        if (level != LogLevel::Error) return;
        std::lock_guard lock(pending->mutex);
        pending->lines.emplace_back(message);
    });
}

void DebugConsole::TakeLoggedErrors() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(pending_->mutex);
        // Swapped out so that the lock is released before the event is raised. A handler that logs
        // an error would otherwise lock the same mutex again and hang; its message now waits for
        // the next Update.
        lines.swap(pending_->lines);
    }
    for (std::string& line : lines) {
        if (!panelVisible_) ++unseenErrors_;
        recentErrors_.push_back(std::move(line));
        // Drops the oldest line to keep the list bounded.
        if (recentErrors_.size() > MaxRecentErrors) recentErrors_.pop_front();
        OnErrorLogged.Raise(recentErrors_.back());
    }
}

void DebugConsole::ClearErrors() {
    // Errors still in the pending queue are not touched and arrive with the next Update.
    recentErrors_.clear();
    unseenErrors_ = 0;
}

int DebugConsole::FingersDown() const {
    int down = 0;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const TouchPhase phase = Input::GetTouch(i).phase;
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) ++down;
    }
    // With single touch on, Input drops extra fingers; the window's events still count them.
    return std::max(down, int(rawFingers_.size()));
}

void DebugConsole::Update() {
    // Runs before the enabled check, so the queue is emptied even while the console is off.
    TakeLoggedErrors();
    const int fingers = FingersDown();
    // Lifting all fingers arms the gesture again. Three fingers toggle the panel once; holding
    // them, adding a fourth or lifting just one does not toggle it again.
    if (fingers == 0) gestureArmed_ = true;
    if (!enabled_ || !triggerEnabled_) return;
    if (Input::GetKeyDown(Key::Backquote)) Toggle();
    if (gestureArmed_ && fingers >= 3) {
        gestureArmed_ = false;
        Toggle();
    }
}

// Only remembers the handles; ImGui starts at the first Draw with something to show. A second
// window is ignored with true until DetachWindow is called.
bool DebugConsole::AttachWindow(SDL_Window* window, void* glContext) {
    if (!window || !glContext) return false;
    if (window_) return true;
    window_ = window;
    glContext_ = glContext;
    return true;
}

bool DebugConsole::StartImGui() {
    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window_, glContext_)) {
        LogError("DebugConsole: the ImGui SDL backend did not start; the panel stays hidden");
        ImGui::DestroyContext(context);
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        LogError("DebugConsole: the ImGui OpenGL backend did not start; the panel stays hidden");
        // Undone in reverse order, so a failed start leaves neither a backend nor a context
        // behind.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        return false;
    }
    imguiContext_ = context;
    imguiReady_ = true;
    return true;
}

// Call this while the GL context still exists and is current, because the OpenGL backend frees its
// GL objects here. If ImGui never started, only the handles are dropped.
void DebugConsole::DetachWindow() {
    window_ = nullptr;
    glContext_ = nullptr;
    if (!imguiReady_) return;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    // The backends keep their data in the ImGui context, so they must shut down before it is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(static_cast<ImGuiContext*>(imguiContext_));
    imguiContext_ = nullptr;
    imguiReady_ = false;
}

bool DebugConsole::HandleEvent(const SDL_Event& event) {
    // Fingers are tracked before the ImGui check, since the gesture has to work before the panel
    // was ever drawn. A finger already listed is not added twice.
    if (event.type == SDL_FINGERDOWN) {
        if (std::find(rawFingers_.begin(), rawFingers_.end(), event.tfinger.fingerId) == rawFingers_.end())
            rawFingers_.push_back(event.tfinger.fingerId);
    } else if (event.type == SDL_FINGERUP) {
        std::erase(rawFingers_, event.tfinger.fingerId);
    }
    if (!imguiReady_) return false;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui sees events even with the panel hidden, which lets the badge be clicked, but they are
    // not claimed then.
    if (!panelVisible_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            // Keys are claimed only while a text field is being edited, not whenever the panel is
            // open.
            return io.WantTextInput;
        default:
            return false;
    }
}

void DebugConsole::Draw() {
    // The badge needs unseen errors and an installed sink, so turning notifications off hides it
    // at once.
    const bool badge = unseenErrors_ > 0 && errorSink_ != 0;
    if (!window_ || (!panelVisible_ && !badge)) return;
    if (!imguiReady_ && !StartImGui()) {
        // Tried once: a backend that did not start will not start next frame either.
        window_ = nullptr;
        return;
    }
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    // Both backends must begin their frame before ImGui::NewFrame, which uses the display size and
    // input they provide. The GL context has to be current.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (panelVisible_)
        DrawPanel();
    else
        DrawBadge();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugConsole::DrawBadge() {
    ImGui::SetNextWindowPos(ImVec2(8.f, 8.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.75f, 0.1f, 0.1f, 0.9f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;
    // End is required whatever Begin returns, so it stands outside the if. The text after ## is
    // only an ID and is not displayed.
    if (ImGui::Begin("##errors", nullptr, flags)) {
        ImGui::Text("%d error%s", unseenErrors_, unseenErrors_ == 1 ? "" : "s");
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) SetPanelVisible(true);
    }
    ImGui::End();
    ImGui::PopStyleColor();
}

void DebugConsole::DrawPanel() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.f, 0.f), ImGuiCond_Appearing);
    // Applied only when the window appears, so it can be moved and resized while open. On a
    // display 1000 high it starts 600 high.
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, io.DisplaySize.y * 0.6f), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("Debug Console", &open, ImGuiWindowFlags_NoSavedSettings)) {
        // Widgets call back into game code, which may change the option list: walk a copy of names.
        std::vector<std::pair<std::string, std::string>> names;
        for (const Option& o : options_) names.emplace_back(o.category, o.name);
        for (const std::string& category : Categories()) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const auto& [optionCategory, name] : names) {
                if (optionCategory != category) continue;
                const std::string path = category + "/" + name;
                // Looked up again for each widget, because a callback earlier in the loop may have
                // removed the option or moved it in memory.
                const Option* o = Find(path);
                if (!o) continue;
                // The full path as ID keeps options with the same name in different categories
                // from sharing widget state.
                ImGui::PushID(path.c_str());
                switch (o->kind) {
                    case OptionKind::Action:
                        if (ImGui::Button(name.c_str())) Invoke(path);
                        break;
                    case OptionKind::Int: {
                        int value = o->getInt ? o->getInt() : 0;
                        // A slider reports each change while it is dragged. A field without a
                        // range waits for Enter or its step buttons, so half-typed numbers do not
                        // reach the setter.
                        const bool edited =
                            o->intRange
                                ? ImGui::SliderInt(name.c_str(), &value, o->intRange->min, o->intRange->max)
                                : ImGui::InputInt(name.c_str(), &value, 1, 10,
                                                  ImGuiInputTextFlags_EnterReturnsTrue);
                        if (edited) SetInt(path, value);
                        break;
                    }
                    case OptionKind::Float: {
                        float value = o->getFloat ? o->getFloat() : 0.f;
                        const bool edited = o->floatRange
                                                ? ImGui::SliderFloat(name.c_str(), &value, o->floatRange->min,
                                                                     o->floatRange->max)
                                                : ImGui::InputFloat(name.c_str(), &value, 0.1f, 1.f, "%.3f",
                                                                    ImGuiInputTextFlags_EnterReturnsTrue);
                        if (edited) SetFloat(path, value);
                        break;
                    }
                }
                ImGui::PopID();
            }
        }
        if (!recentErrors_.empty() && ImGui::CollapsingHeader("Errors")) {
            if (ImGui::Button("Clear")) ClearErrors();
            // Passed as an argument to "%s", so percent signs in a logged message are not read as
            // formatting.
            for (const std::string& line : recentErrors_) ImGui::TextWrapped("%s", line.c_str());
        }
    }
    ImGui::End();
    // ImGui clears open when the window's close button is clicked. The panel is hidden after End,
    // once the window is complete.
    if (!open) SetPanelVisible(false);
}

}  // namespace engine
