/*
 * Turns a language choice into the words the interface shows, from constant tables built at
 * compile time. labels_for hands out one of two label sets; patterns in them go through fill_in,
 * which puts values in by position, and their key hints are joined by keyboard_hint_text. Category
 * names are stored in Spanish and matched by binary search, so the order check at compile time and
 * the lookup at run time must use the same byte comparison. Nothing here changes after
 * compilation, so the functions can be called in any order.
 */
#include "core/labels.h"

#include <algorithm>
#include <array>

#include "core/text.h"

namespace tavorin {

// Tests for Spanish alone, so a value other than Spanish gives "English". Both results are string
// literals, so the view stays valid for the whole run. parse_ui_language accepts exactly these two
// words; changing one here without the other would make a written setting unreadable.
std::string_view ui_language_text(UILanguage language) {
    return language == UILanguage::Spanish ? "Spanish" : "English";
}

// The match is exact, in case and in length: "Spanish" is accepted, while "spanish", "Spanish "
// and an empty text give nullopt. The choice of a default is left to the caller, who can thus tell
// an unknown word from a real "English".
std::optional<UILanguage> parse_ui_language(std::string_view text) {
    if (text == "Spanish") return UILanguage::Spanish;
    if (text == "English") return UILanguage::English;
    return std::nullopt;
}

// For display, not for storage: parse_ui_language gives nullopt for "Espanol", so what is shown in
// the selector must not be written where ui_language_text is expected.
std::string_view ui_language_selector_name(UILanguage language) {
    return language == UILanguage::Spanish ? "Espanol" : "English";
}

namespace {

// Designated initializers must follow the order in which Labels declares its members, so a new
// label goes at the same place in the struct and in both tables. A member left out still compiles
// and becomes an empty view, which would show as blank text. Since fill_in works by position, the
// "{}" marks of a translation must take their values in the same order as in the other language:
// in typed_other_card the first mark is the other card's Spanish in both tables.
constexpr Labels spanish_labels{
    .levels = "Niveles",
    .previous = "Anterior",
    .next = "Siguiente",
    .shuffle = "Aleatorio",
    .transcription_label = "Transcripcion",
    .translation_label = "Traduccion",
    .no_expressions = "No hay expresiones",
    .app_title = "Tavorin",
    .language = "Idioma",
    .fullscreen_label = "Pantalla completa",
    .exit_fullscreen = "Salir (ESC)",
    .auto_scroll_label = "Auto-scroll",
    .interval = "Intervalo (seg)",
    .stop = "Parar",
    .play = "Play",
    .examples_label = "Ejemplos",
    .keyboard_hint = "Flechas: navegar · S: aleatorio",
    .category_label = "Categoría",
    .all_categories = "Todas las categorías",
    .search = "Buscar",
    .notes_label = "Notas",
    .notes_placeholder = "Escribe tus notas sobre esta expresión...",
    .no_matches = "No se encontraron expresiones",
    .export_notes = "Exportar notas",
    .export_done = "Exportadas {} notas a {}",
    .export_failed = "Error al exportar",
    .no_notes_yet = "No hay notas todavía",
    .notes_damaged = "El archivo de notas estaba dañado; se guardó una copia como comments.json.bak",
    .notes_damaged_not_copied = "El archivo de notas está dañado; se deja como está hasta que escribas una nota",
    .not_saved_yet = "Aún no guardado: {}",
    .disk_full = "el disco está lleno",
    .folder_not_writable = "no se puede escribir en la carpeta",
    .read_aloud_label = "Leer en voz alta",
    .slow_speech_label = "Habla lenta",
    .read_aloud_keys = "R: leer",
    .no_voice_speech_dispatcher = "Sin voz en español: instala speech-dispatcher y espeak-ng",
    .speech_service_failed = "Speech Dispatcher está instalado pero no arranca: prueba spd-say hola en un terminal",
    .no_spanish_voice_speech_dispatcher =
        "Speech Dispatcher no tiene voz en español: instala speech-dispatcher-espeak-ng",
    .no_voice_sapi = "Sin voz en español: añade el español en Configuración › Hora e idioma › Voz",
    .starting_speech_service = "Iniciando el servicio de voz…",
    .say_it_back_label = "Repetir en voz alta",
    .no_microphone_pulseaudio = "Sin micrófono: conecta uno y revisa los ajustes de sonido",
    .no_microphone_winmm = "Sin micrófono: conecta uno y activa Configuración › Privacidad y seguridad › Micrófono › "
                           "Permitir que las aplicaciones de escritorio accedan al micrófono",
    .starting_microphone = "Iniciando el micrófono…",
    .nothing_heard = "No se oyó nada: revisa el micrófono",
    .paused_while_typing = "En pausa mientras escribes",
    .say_it_back_keys = "V: grabar",
    .practice_label = "Practicar",
    .recognise_direction = "Español → inglés",
    .recall_direction = "Inglés → español",
    .practice_counts = "Para hoy: {} · Nuevas: {} · Aprendidas: {} de {}",
    .progress_damaged = "El archivo de progreso estaba dañado; se guardó una copia como progress.json.bak",
    .progress_not_saved = "Aún no se pudo guardar el progreso; se reintenta cada pocos segundos",
    .show_answer = "Ver respuesta",
    .not_yet = "Todavía no",
    .know_it = "Lo sé",
    .all_done = "Todo hecho por hoy.",
    .new_cards_done = "Hechas las {} tarjetas nuevas de hoy.",
    .more_new_cards = "10 tarjetas nuevas más",
    .next_later_today = "Próximas: hoy más tarde, {}.",
    .next_tomorrow = "Próximas: mañana, {}.",
    .next_in_days = "Próximas: dentro de {} días, {}.",
    .one_card = "1 tarjeta",
    .cards = "{} tarjetas",
    .practise_ahead = "Adelantar",
    .practice_keys = "Espacio: girar · Arriba/Abajo: responder",
    .type_answer_label = "Escribir la respuesta",
    .type_the_spanish = "Escribe en español",
    .typed_exact = "Exacto",
    .typed_accents = "Bien, salvo los acentos",
    .typed_letter_differs = "1 letra distinta",
    .typed_letters_differ = "{} letras distintas",
    .typed_other_card = "Eso es «{}»; esta tarjeta es «{}»",
    .interval_today = "hoy",
    .interval_weeks = "{} sem",
    .interval_months = "{} m",
    .interval_years = "{} a",
    .add_card = "Añadir tarjeta",
    .new_card_heading = "Nueva tarjeta",
    .edit_card_heading = "Editar tarjeta",
    .edit_card = "Editar",
    .delete_card = "Eliminar",
    .save_card = "Guardar",
    .cancel = "Cancelar",
    .spanish_field = "Español",
    .english_field = "Inglés",
    .level_field = "Nivel",
    .example_spanish_hint = "Ejemplo en español",
    .example_english_hint = "Su traducción",
    .spanish_empty = "El campo Español está vacío",
    .english_empty = "El campo Inglés está vacío",
    .example_half = "Al ejemplo {} le falta el español o el inglés",
    .card_exists = "Esta tarjeta ya existe",
    .show_existing_card = "Mostrarla",
    .transcription_check = "Revisa la transcripción: el texto tiene letras que el español no usa",
    .discard_question = "¿Descartar lo escrito?",
    .discard = "Descartar",
    .keep_editing = "Seguir editando",
    .delete_question = "¿Eliminar esta tarjeta? Su nota y sus respuestas se conservan.",
    .cards_damaged = "El archivo de tarjetas estaba dañado; se guardó una copia como cards.json.bak",
    .cards_damaged_not_copied = "El archivo de tarjetas está dañado; se deja como está hasta que guardes una tarjeta",
    .progress_label = "Progreso",
    .back = "Volver",
    .answers_today = "Hoy: {}",
    .answers = "{} respuestas",
    .one_answer = "1 respuesta",
    .days_in_a_row = "{} días seguidos",
    .one_day_in_a_row = "1 día seguido",
    .calendar_heading = "Respuestas, últimas {} semanas",
    .learned_heading = "Tarjetas aprendidas",
    .due_heading = "Tarjetas para los próximos {} días",
    .due_legend = "Para repasar",
    .new_legend = "Nuevas",
    .today = "Hoy",
    .retention = "Retención, últimos {} días: {} % (objetivo: {} %)",
    .retention_none = "Retención, últimos {} días: aún sin respuestas",
    .typed_share = "Respuestas escritas, últimos {} días: {} % exactas, {} % bien salvo los acentos",
    .bands_heading = "Tarjetas por lo que dura su recuerdo",
    .no_answers_yet = "Aún no hay respuestas",
};

// Must fill the same members as the Spanish table, with the same number of "{}" marks in each
// pattern. Singular forms such as one_card are separate labels because fill_in knows nothing of
// plurals. Patterns can be nested: cards filled with "12" gives "12 cards", and next_tomorrow
// filled with that gives "Next: tomorrow, 12 cards." A lone "%" is plain text here, as fill_in
// looks for "{}" and nothing else.
constexpr Labels english_labels{
    .levels = "Levels",
    .previous = "Previous",
    .next = "Next",
    .shuffle = "Shuffle",
    .transcription_label = "Transcription",
    .translation_label = "Translation",
    .no_expressions = "No expressions",
    .app_title = "Tavorin",
    .language = "Language",
    .fullscreen_label = "Fullscreen",
    .exit_fullscreen = "Exit (ESC)",
    .auto_scroll_label = "Auto-scroll",
    .interval = "Interval (sec)",
    .stop = "Stop",
    .play = "Play",
    .examples_label = "Examples",
    .keyboard_hint = "Arrows: navigate · S: shuffle",
    .category_label = "Category",
    .all_categories = "All categories",
    .search = "Search",
    .notes_label = "Notes",
    .notes_placeholder = "Write your notes about this expression...",
    .no_matches = "No matching expressions",
    .export_notes = "Export notes",
    .export_done = "Exported {} notes to {}",
    .export_failed = "Export failed",
    .no_notes_yet = "No notes yet",
    .notes_damaged = "Notes file was damaged; a copy was kept as comments.json.bak",
    .notes_damaged_not_copied = "Notes file is damaged; it is left as it is until you write a note",
    .not_saved_yet = "Not saved yet: {}",
    .disk_full = "the disk is full",
    .folder_not_writable = "the folder cannot be written",
    .read_aloud_label = "Read aloud",
    .slow_speech_label = "Slow speech",
    .read_aloud_keys = "R: read aloud",
    .no_voice_speech_dispatcher = "No Spanish voice: install speech-dispatcher and espeak-ng",
    .speech_service_failed = "Speech Dispatcher is installed but does not start: try spd-say hola in a terminal",
    .no_spanish_voice_speech_dispatcher = "No Spanish voice in Speech Dispatcher: install speech-dispatcher-espeak-ng",
    .no_voice_sapi = "No Spanish voice: add Spanish in Settings › Time & language › Speech",
    .starting_speech_service = "Starting the speech service…",
    .say_it_back_label = "Say it back",
    .no_microphone_pulseaudio = "No microphone: connect one and check the sound settings",
    .no_microphone_winmm = "No microphone: connect one and turn on Settings › Privacy & security › Microphone › "
                           "Let desktop apps access your microphone",
    .starting_microphone = "Starting the microphone…",
    .nothing_heard = "Nothing heard: check the microphone",
    .paused_while_typing = "Paused while you type",
    .say_it_back_keys = "V: record",
    .practice_label = "Practice",
    .recognise_direction = "Spanish → English",
    .recall_direction = "English → Spanish",
    .practice_counts = "Due today: {} · New: {} · Learned: {} of {}",
    .progress_damaged = "Progress file was damaged; a copy was kept as progress.json.bak",
    .progress_not_saved = "Progress could not be saved yet; trying again every few seconds",
    .show_answer = "Show answer",
    .not_yet = "Not yet",
    .know_it = "Know it",
    .all_done = "All done for today.",
    .new_cards_done = "Today's {} new cards are done.",
    .more_new_cards = "10 more new cards",
    .next_later_today = "Next: later today, {}.",
    .next_tomorrow = "Next: tomorrow, {}.",
    .next_in_days = "Next: in {} days, {}.",
    .one_card = "1 card",
    .cards = "{} cards",
    .practise_ahead = "Practise ahead",
    .practice_keys = "Space: turn · Up/Down: answer",
    .type_answer_label = "Type the answer",
    .type_the_spanish = "Type the Spanish",
    .typed_exact = "Exact",
    .typed_accents = "Right but for the accents",
    .typed_letter_differs = "1 letter differs",
    .typed_letters_differ = "{} letters differ",
    .typed_other_card = "That is '{}'; this card is '{}'",
    .interval_today = "today",
    .interval_weeks = "{} w",
    .interval_months = "{} mo",
    .interval_years = "{} y",
    .add_card = "Add card",
    .new_card_heading = "New card",
    .edit_card_heading = "Edit card",
    .edit_card = "Edit",
    .delete_card = "Delete",
    .save_card = "Save",
    .cancel = "Cancel",
    .spanish_field = "Spanish",
    .english_field = "English",
    .level_field = "Level",
    .example_spanish_hint = "Example in Spanish",
    .example_english_hint = "Its English",
    .spanish_empty = "The Spanish field is empty",
    .english_empty = "The English field is empty",
    .example_half = "Example {} needs both its Spanish and its English",
    .card_exists = "This card already exists",
    .show_existing_card = "Show it",
    .transcription_check = "Check the transcription: the text has letters Spanish spelling does not use",
    .discard_question = "Discard what you typed?",
    .discard = "Discard",
    .keep_editing = "Keep editing",
    .delete_question = "Delete this card? Its note and answers are kept.",
    .cards_damaged = "Cards file was damaged; a copy was kept as cards.json.bak",
    .cards_damaged_not_copied = "Cards file is damaged; it is left as it is until you save a card",
    .progress_label = "Progress",
    .back = "Back",
    .answers_today = "Today: {}",
    .answers = "{} answers",
    .one_answer = "1 answer",
    .days_in_a_row = "{} days in a row",
    .one_day_in_a_row = "1 day in a row",
    .calendar_heading = "Answers, last {} weeks",
    .learned_heading = "Cards learned",
    .due_heading = "Cards due in the next {} days",
    .due_legend = "Due",
    .new_legend = "New",
    .today = "Today",
    .retention = "Retention, last {} days: {} % (aim: {} %)",
    .retention_none = "Retention, last {} days: no answers yet",
    .typed_share = "Typed answers, last {} days: {} % exact, {} % right but for the accents",
    .bands_heading = "Cards by how long they are remembered",
    .no_answers_yet = "No answers yet",
};

// One row of the category table: the name as stored, which is the search key, and its English.
// Both views point at literals, so rows own nothing and can be constexpr.
struct DisplayName {
    std::string_view stored;
    std::string_view english;
};

// Rows stand in the byte order of their UTF-8 text, not in dictionary order. An accented letter
// starts with a byte above all ASCII letters, so "Días" comes after "Discurso", "Descripción"
// after "Descripciones", and "Éxito" after "Viajes" and "Vivienda". The size must be changed along
// with the rows: too many rows do not compile, and too few leave empty rows at the end, which sort
// before "Éxito" and so fail the order check.
constexpr std::array<DisplayName, 88> display_names{{
    {"Acciones", "Actions"},
    {"Acuerdo", "Agreement"},
    {"Afirmación", "Affirmation"},
    {"Animales", "Animals"},
    {"Apariencia", "Appearance"},
    {"Atención", "Attention"},
    {"Ayuda", "Help"},
    {"Bebidas", "Drinks"},
    {"Cambio", "Change"},
    {"Cantidades", "Quantities"},
    {"Carácter", "Character"},
    {"Casa", "Home"},
    {"Certidumbre", "Certainty"},
    {"Ciudad", "City"},
    {"Clima", "Weather"},
    {"Colores", "Colors"},
    {"Comida", "Food"},
    {"Comparaciones", "Comparisons"},
    {"Compras", "Shopping"},
    {"Comunicación", "Communication"},
    {"Concesiva", "Concession"},
    {"Conclusión", "Conclusion"},
    {"Conjunción", "Conjunction"},
    {"Consecuencia", "Consequence"},
    {"Contraste", "Contrast"},
    {"Cortesía", "Politeness"},
    {"Cuerpo", "Body"},
    {"Deporte", "Sport"},
    {"Desconocimiento", "Not knowing"},
    {"Descripciones", "Descriptions"},
    {"Descripción", "Description"},
    {"Deseos", "Wishes"},
    {"Despedidas", "Farewells"},
    {"Discurso", "Discourse"},
    {"Días", "Days"},
    {"Elogios", "Praise"},
    {"Emociones", "Emotions"},
    {"Engaño", "Deception"},
    {"Errores", "Mistakes"},
    {"Estado", "State"},
    {"Expresiones", "Expressions"},
    {"Facilidad", "Ease"},
    {"Familia", "Family"},
    {"Frecuencia", "Frequency"},
    {"Idiomas", "Languages"},
    {"Indiferencia", "Indifference"},
    {"Intromisión", "Nosiness"},
    {"Memoria", "Memory"},
    {"Mis tarjetas", "My cards"},
    {"Molestias", "Ailments"},
    {"Motivación", "Motivation"},
    {"Naturaleza", "Nature"},
    {"Necesidades", "Needs"},
    {"Negocios", "Business"},
    {"Números", "Numbers"},
    {"Opinión", "Opinion"},
    {"Orientación", "Directions"},
    {"Percepción", "Perception"},
    {"Planes", "Plans"},
    {"Pregunta", "Questions"},
    {"Presentación", "Introduction"},
    {"Propósito", "Purpose"},
    {"Reacciones", "Reactions"},
    {"Rechazo", "Refusal"},
    {"Refranes", "Proverbs"},
    {"Relaciones", "Relationships"},
    {"Respuestas", "Responses"},
    {"Restaurante", "Restaurant"},
    {"Ropa", "Clothing"},
    {"Rutina", "Routine"},
    {"Salud", "Health"},
    {"Saludos", "Greetings"},
    {"Sensaciones", "Sensations"},
    {"Situaciones", "Situations"},
    {"Slang", "Slang"},
    {"Sociedad", "Society"},
    {"Suerte", "Luck"},
    {"Sueño", "Sleep"},
    {"Tecnología", "Technology"},
    {"Tema", "Topic"},
    {"Tiempo", "Time"},
    {"Trabajo", "Work"},
    {"Transicion", "Transition"},
    {"Transporte", "Transport"},
    {"Verdad", "Truth"},
    {"Viajes", "Travel"},
    {"Vivienda", "Housing"},
    {"Éxito", "Success"},
}};

// Runs at compile time, so a row put in the wrong place stops the build instead of making some
// names impossible to find.
constexpr bool sorted_by_bytes() {
    // Starts at 1 because each row is compared with the one before it; for neighbours in order,
    // the whole table is in order.
    for (std::size_t i = 1; i < display_names.size(); ++i) {
        // Asks for strictly less, so a stored name listed twice fails as well as one out of order.
        if (!byte_less(display_names[i - 1].stored, display_names[i].stored)) return false;
    }
    return true;
}
// The lookup below is a binary search in byte order.
static_assert(sorted_by_bytes());

}  // namespace

// Walks the pattern once, copying the text between marks and putting one value at each mark. With
// "Exported {} notes to {}" and the values "3" and "a.txt", the marks are at 9 and 21, and the
// result is "Exported 3 notes to a.txt". Marks without a value stay in the text as "{}", and
// values without a mark are ignored. The result owns its text, so the values need to live only for
// the call.
std::string fill_in(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    auto value = values.begin();
    std::size_t at = 0;
    // The search runs over the pattern, not over the text built so far, so a value that itself
    // contains "{}", such as a path or a card's Spanish, is copied as it is and takes no later
    // value. The test against the end comes before the value is read in the body, which also
    // covers an empty list.
    for (std::size_t mark; (mark = pattern.find("{}", at)) != std::string_view::npos && value != values.end(); ++value) {
        text += pattern.substr(at, mark - at);
        text += *value;
        // Skips the two characters of the mark. In the example above this moves to 11 and then to
        // 23, the pattern's length.
        at = mark + 2;
    }
    // Copies what follows the last replaced mark, including marks left without a value. When the
    // pattern ends in a mark, the start equals its length, which substr allows and answers with an
    // empty view.
    text += pattern.substr(at);
    return text;
}

// The parts come in a fixed order, whichever features are on. In English, with read-aloud and
// practice on, the result is "Arrows: navigate · S: shuffle · R: read aloud · Space: turn ·
// Up/Down: answer".
std::string keyboard_hint_text(const Labels& labels, const KeysInUse& in_use) {
    std::string hint(labels.keyboard_hint);
    // Puts the separator before each added part, so the hint neither ends in one nor shows two in
    // a row when a feature between others is off.
    const auto add = [&hint](bool on, std::string_view keys) {
        if (on) hint.append(" · ").append(keys);
    };
    add(in_use.read_aloud, labels.read_aloud_keys);
    add(in_use.say_it_back, labels.say_it_back_keys);
    add(in_use.practice, labels.practice_keys);
    return hint;
}

// Returns a reference to a table with static storage, so callers may keep it, and the views in it,
// for the whole run. After a language change a kept reference still points at the former table, so
// it has to be asked for again.
const Labels& labels_for(UILanguage language) {
    return language == UILanguage::Spanish ? spanish_labels : english_labels;
}

// The result has one of two lifetimes: a known name gives a literal, while an unknown one gives
// back the caller's own view, valid only as long as the text behind it. Copy the result if that
// text may go away.
std::string_view category_display_name(std::string_view stored_name) {
    // Finds the first row whose stored name is not less than the one sought, in at most seven
    // comparisons for 88 rows. The comparison must stay the one sorted_by_bytes uses; a
    // locale-aware order would disagree with the table and miss names.
    const auto found = std::lower_bound(
        display_names.begin(), display_names.end(), stored_name,
        [](const DisplayName& row, std::string_view name) { return byte_less(row.stored, name); });
    // The search gives a position, not a match, so both tests are needed: the end for a name after
    // the last row, then equality. "Numeros" without its accent lands on the row "Números",
    // differs from it, and comes back unchanged.
    if (found != display_names.end() && found->stored == stored_name) return found->english;
    return stored_name;
}

// The stored Spanish name leads in both languages, with the English added after it. A category
// missing from the table appears twice in English, as in "Foo · Foo (3)", because the lookup gives
// the name itself.
std::string category_entry_text(const CategoryCount& category, UILanguage language) {
    std::string text = category.name;
    if (language == UILanguage::English) {
        text += " · ";
        // The view may point into category.name; it is copied at once, while the category is still
        // alive.
        text += category_display_name(category.name);
    }
    text += " (";
    text += std::to_string(category.count);
    text += ')';
    return text;
}

}  // namespace tavorin
