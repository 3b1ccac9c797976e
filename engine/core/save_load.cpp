// Engine save files: the packed and the plain form of section "engine", and the restore that
// jumps to the saved event.
#include "engine/core/save_load.h"

#include <cstdlib>
#include <string>

#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/jumps.h"
#include "engine/core/read_table.h"
#include "platform/containers.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/runtime.h"

namespace {

constexpr std::string_view section = "engine";

// A cleared engine object (event -1) has no position in its story to save.
bool has_story(const EngineObject* e) { return e && e->event_current >= 0; }

EngineObject* engine_to_save() {
    if (EngineObject* e = sys_engine(); has_story(e)) return e;
    for (EngineObject* e : plat::instances_of_type<EngineObject>())
        if (has_story(e)) return e;
    return nullptr;
}

// A map entry or INI value that stands for "no map saved".
bool names_no_map(const plat::Value& v) { return v.is_undefined() || v.to_text() == "0"; }

// The saved map text read into a new map, or -1 when it is not a map text.
plat::Handle parse_map(const plat::Value& text) {
    const plat::Handle m = plat::map_create();
    if (plat::map_read(m, text.to_text())) return m;
    plat::map_destroy(m);
    return -1;
}

// The saved read table (runs, or the whole map text of earlier saves) read into a new map, or
// -1 when it reads as neither.
plat::Handle parse_read_table(const plat::Value& text) {
    const plat::Handle m = plat::map_create();
    if (sys_read_table_read(m, text.to_text())) return m;
    plat::map_destroy(m);
    return -1;
}

// Replaces the contents of a global map (made when missing) with a parsed one, which is left
// holding the old contents.
void replace_global_map(plat::Handle& global_map, plat::Handle parsed) {
    if (!plat::map_exists(global_map)) global_map = plat::map_create();
    plat::map_swap(global_map, parsed);
}

plat::Value restored_language(const plat::Value& v) {
    return v.is_text() ? sys_number_or_word(v.text()) : v;
}

struct Saved {
    plat::Value object, x, y, event, halign_text, halign_label, lang_text, lang_audio;
    plat::Value read, style;  // undefined when absent
};

// A save names its object and its event; a map or section without them is no save of ours.
bool read_packed(const plat::IniFile& ini, Saved& s) {
    const plat::Handle m = parse_map(ini.read_text(section, "data", ""));
    if (m < 0) return false;
    if (!plat::map_has(m, "object") || !plat::map_has(m, "event")) {
        plat::map_destroy(m);
        return false;
    }
    auto get = [m](std::string_view k, plat::Value def) {
        return plat::map_has(m, k) ? plat::map_get(m, k) : def;
    };
    s.object = get("object", -1);
    s.x = get("x", 0);
    s.y = get("y", 0);
    s.event = get("event", 0);
    s.halign_text = get("halign_text", 0);
    s.halign_label = get("halign_label", 0);
    s.lang_text = get("lang_text", -1);
    s.lang_audio = get("lang_audio", -1);
    s.read = get("read", {});
    s.style = get("style", {});
    plat::map_destroy(m);
    return true;
}

bool read_plain(const plat::IniFile& ini, const plat::Instance* caller, Saved& s) {
    if (!ini.key_exists(section, "object") || !ini.key_exists(section, "event")) return false;
    const std::string own = caller ? caller->object_name() : "";
    s.object = ini.read_text(section, "object", own);
    s.x = ini.read_number(section, "x", caller ? caller->x : 0);
    s.y = ini.read_number(section, "y", caller ? caller->y : 0);
    s.event = ini.read_number(section, "event", 0);
    s.halign_text = ini.read_number(section, "halign_text", 0);
    s.halign_label = ini.read_number(section, "halign_label", 0);
    s.lang_text = ini.read_text(section, "lang_text", "-1");
    s.lang_audio = ini.read_text(section, "lang_audio", "-1");
    s.read = ini.read_text(section, "read", "0");
    s.style = ini.read_text(section, "style", "0");
    // The event is a number in every save this engine writes.
    return sys_number_or_word(ini.read_text(section, "event", "")).is_number();
}

int object_of(const plat::Value& v) {
    return v.is_text() ? plat::object_find(v.text()) : v.as_int();
}

}  // namespace

plat::Value sys_number_or_word(std::string_view text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return plat::Value(text);
    const std::string s(text);
    if (s.empty()) return plat::Value(s);
    char* end = nullptr;
    const double n = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return plat::Value(s);
    return plat::Value(n);
}

bool sys_object_is_engine(int object) { return plat::object_is<EngineObject>(object); }

int tavelo_file_save(std::string_view name, double packed) {
    EngineObject* e = engine_to_save();
    if (!e) return 0;
    plat::IniFile ini;
    if (!ini.open(name)) return 0;

    if (packed != 0) {
        const plat::Handle m = plat::map_create();
        plat::map_set(m, "object", e->object_index());
        plat::map_set(m, "x", e->x);
        plat::map_set(m, "y", e->y);
        plat::map_set(m, "event", e->event_current);
        plat::map_set(m, "halign_text", global.tavelo_halign_text);
        plat::map_set(m, "halign_label", global.tavelo_halign_label);
        plat::map_set(m, "lang_text", global.tavelo_lang_text);
        plat::map_set(m, "lang_audio", global.tavelo_lang_audio);
        if (plat::map_exists(global.ds_read))
            plat::map_set(m, "read", sys_read_table_write(global.ds_read));
        if (plat::map_exists(global.ds_style))
            plat::map_set(m, "style", plat::map_write(global.ds_style));
        ini.section_delete(section);
        ini.write_text(section, "data", plat::map_write(m));
        plat::map_destroy(m);
    } else {
        ini.write_text(section, "object", e->object_name());
        ini.write_number(section, "x", e->x);
        ini.write_number(section, "y", e->y);
        ini.write_number(section, "event", e->event_current);
        ini.write_number(section, "halign_text", global.tavelo_halign_text);
        ini.write_number(section, "halign_label", global.tavelo_halign_label);
        ini.write_text(section, "lang_text", global.tavelo_lang_text.to_text());
        ini.write_text(section, "lang_audio", global.tavelo_lang_audio.to_text());
        // A map that does not exist now must not be restored from an earlier save's key.
        if (plat::map_exists(global.ds_read))
            ini.write_text(section, "read", sys_read_table_write(global.ds_read));
        else
            ini.key_delete(section, "read");
        if (plat::map_exists(global.ds_style))
            ini.write_text(section, "style", plat::map_write(global.ds_style));
        else
            ini.key_delete(section, "style");
        ini.key_delete(section, "data");
    }
    return ini.close() == plat::IniClose::failed ? 0 : 1;
}

int tavelo_file_load(std::string_view name) {
    if (!plat::file_exists(name)) return 0;
    plat::IniFile ini;
    if (!ini.open(name)) return 0;
    plat::Instance* caller = plat::self();
    Saved s;
    const bool readable =
        ini.key_exists(section, "data") ? read_packed(ini, s) : read_plain(ini, caller, s);
    ini.close();
    if (!readable) return 0;

    // Everything is checked before anything changes: the object must be an engine object and
    // the saved maps must read back.
    const int object = object_of(s.object);
    if (!sys_object_is_engine(object)) return 0;
    plat::Handle read = -1, style = -1;
    auto release = [&] {
        if (read >= 0) plat::map_destroy(read);
        if (style >= 0) plat::map_destroy(style);
    };
    if (!names_no_map(s.read) && (read = parse_read_table(s.read)) < 0) return 0;
    if (!names_no_map(s.style) && (style = parse_map(s.style)) < 0) {
        release();
        return 0;
    }

    // The target: the caller when it is of the saved object, else an existing instance of it,
    // else a new one at the saved position.
    EngineObject* target = nullptr;
    bool created = false;
    if (caller && caller->object_index() == object) target = dynamic_cast<EngineObject*>(caller);
    const auto live = plat::instances_of(object);
    if (!target && !live.empty()) target = dynamic_cast<EngineObject*>(live.front());
    if (!target && live.empty()) {
        target = dynamic_cast<EngineObject*>(plat::instance_create(s.x.num(), s.y.num(), object));
        created = target != nullptr;
    }
    if (!target) {
        release();
        return 0;
    }

    if (read >= 0) replace_global_map(global.ds_read, read);
    if (style >= 0) replace_global_map(global.ds_style, style);
    release();

    target->x = s.x.num();
    target->y = s.y.num();
    const plat::Value event =
        s.event.is_number() ? s.event : sys_number_or_word(s.event.to_text());
    // An event below 0 (a save of a cleared object) is no position to jump to.
    if (event.is_number() && event.num() >= 0)
        plat::with_instance(target, [&] { tavelo_goto(plat::Value(event.as_int())); });

    global.tavelo_halign_text = s.halign_text.as_int();
    global.tavelo_halign_label = s.halign_label.as_int();
    global.tavelo_lang_text = restored_language(s.lang_text);
    global.tavelo_lang_audio = restored_language(s.lang_audio);

    if (created && caller && caller != target && dynamic_cast<EngineObject*>(caller))
        plat::with_instance(caller, [] { tavelo_object_clear(1); });
    return 1;
}

int tavelo_file_delete(std::string_view name) {
    if (!plat::file_exists(name)) return 0;
    return plat::file_delete(name) ? 1 : 0;
}
