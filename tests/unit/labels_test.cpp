/*
 * Holds the texts of the user interface against tables written out by hand, in Spanish and
 * English. The chosen language picks one constant Labels record, and keyboard_hint_text joins
 * pieces of that record according to the features in use. Category names take another path: they
 * are stored in Spanish, looked up for their English name and put together with a count for the
 * list. Where a table claims to be complete, its size is checked while compiling, so a text added
 * to the record without a row here stops the build.
 */
#include "core/labels.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// Each language has two names: the settings text, which parse_ui_language reads back, and the
// selector name, which is for display only. Settings already saved depend on the first, so
// changing it would leave them unread.
TEST(UILanguageText, SettingsTextsAndSelectorNames) {
    EXPECT_EQ(ui_language_text(UILanguage::Spanish), "Spanish");
    EXPECT_EQ(ui_language_text(UILanguage::English), "English");
    // The selector name is spelled without the tilde, and the comparison is byte by byte:
    // "Español" here would fail.
    EXPECT_EQ(ui_language_selector_name(UILanguage::Spanish), "Espanol");
    EXPECT_EQ(ui_language_selector_name(UILanguage::English), "English");
    for (UILanguage language : {UILanguage::Spanish, UILanguage::English}) {
        // Writing and reading have to agree for both languages, or a saved choice would not
        // survive a restart.
        EXPECT_EQ(parse_ui_language(ui_language_text(language)), language);
    }
    // Only the exact settings text is accepted: no other case, no space at the end, and not the
    // selector name with or without its tilde. The empty text gives nullopt like the rest, so the
    // caller has to choose the language to fall back on.
    for (std::string_view bad : {"spanish", "Espanol", "Español", "ENGLISH", "English ", ""}) {
        EXPECT_EQ(parse_ui_language(bad), std::nullopt) << bad;
    }
}

TEST(Labels, EveryTextOfBothLanguages) {
    const struct {
        // A pointer to a member, not to a text: the same row reads its field from the Spanish and
        // from the English record, so both languages are checked with one list of fields.
        std::string_view Labels::*field;
        // Texts with {} are compared as templates, before anything is filled in. Both languages of
        // a row have the same number of marks, and the values go in by position, so a translation
        // has to keep their order too: in "Exportadas {} notas a {}" the count comes first and the
        // destination second, as in the English. Singular and plural are separate fields, such as
        // one_card and cards, since a template cannot change its noun.
        std::string_view spanish;
        std::string_view english;
    } rows[] = {
        {&Labels::levels, "Niveles", "Levels"},
        {&Labels::previous, "Anterior", "Previous"},
        {&Labels::next, "Siguiente", "Next"},
        {&Labels::shuffle, "Aleatorio", "Shuffle"},
        {&Labels::transcription_label, "Transcripcion", "Transcription"},
        {&Labels::translation_label, "Traduccion", "Translation"},
        {&Labels::no_expressions, "No hay expresiones", "No expressions"},
        {&Labels::app_title, "Tavorin", "Tavorin"},
        {&Labels::language, "Idioma", "Language"},
        {&Labels::fullscreen_label, "Pantalla completa", "Fullscreen"},
        {&Labels::exit_fullscreen, "Salir (ESC)", "Exit (ESC)"},
        {&Labels::auto_scroll_label, "Auto-scroll", "Auto-scroll"},
        {&Labels::interval, "Intervalo (seg)", "Interval (sec)"},
        {&Labels::stop, "Parar", "Stop"},
        {&Labels::play, "Play", "Play"},
        {&Labels::examples_label, "Ejemplos", "Examples"},
        {&Labels::keyboard_hint, "Flechas: navegar \u00B7 S: aleatorio", "Arrows: navigate \u00B7 S: shuffle"},
        {&Labels::category_label, "Categoría", "Category"},
        {&Labels::all_categories, "Todas las categorías", "All categories"},
        {&Labels::search, "Buscar", "Search"},
        {&Labels::notes_label, "Notas", "Notes"},
        {&Labels::notes_placeholder, "Escribe tus notas sobre esta expresión...", "Write your notes about this expression..."},
        {&Labels::no_matches, "No se encontraron expresiones", "No matching expressions"},
        {&Labels::export_notes, "Exportar notas", "Export notes"},
        {&Labels::export_done, "Exportadas {} notas a {}", "Exported {} notes to {}"},
        {&Labels::export_failed, "Error al exportar", "Export failed"},
        {&Labels::no_notes_yet, "No hay notas todavía", "No notes yet"},
        {&Labels::notes_damaged, "El archivo de notas estaba da\u00F1ado; se guard\u00F3 una copia como comments.json.bak",
         "Notes file was damaged; a copy was kept as comments.json.bak"},
        {&Labels::notes_damaged_not_copied,
         "El archivo de notas est\u00E1 da\u00F1ado; se deja como est\u00E1 hasta que escribas una nota",
         "Notes file is damaged; it is left as it is until you write a note"},
        {&Labels::not_saved_yet, "Aún no guardado: {}", "Not saved yet: {}"},
        {&Labels::disk_full, "el disco está lleno", "the disk is full"},
        {&Labels::folder_not_writable, "no se puede escribir en la carpeta", "the folder cannot be written"},
        {&Labels::read_aloud_label, "Leer en voz alta", "Read aloud"},
        {&Labels::slow_speech_label, "Habla lenta", "Slow speech"},
        {&Labels::read_aloud_keys, "R: leer", "R: read aloud"},
        {&Labels::no_voice_speech_dispatcher, "Sin voz en español: instala speech-dispatcher y espeak-ng",
         "No Spanish voice: install speech-dispatcher and espeak-ng"},
        {&Labels::speech_service_failed,
         "Speech Dispatcher est\u00E1 instalado pero no arranca: prueba spd-say hola en un terminal",
         "Speech Dispatcher is installed but does not start: try spd-say hola in a terminal"},
        {&Labels::no_spanish_voice_speech_dispatcher,
         "Speech Dispatcher no tiene voz en español: instala speech-dispatcher-espeak-ng",
         "No Spanish voice in Speech Dispatcher: install speech-dispatcher-espeak-ng"},
        {&Labels::no_voice_sapi,
         "Sin voz en español: añade el español en Configuración \u203A Hora e idioma \u203A Voz",
         "No Spanish voice: add Spanish in Settings \u203A Time & language \u203A Speech"},
        {&Labels::starting_speech_service, "Iniciando el servicio de voz\u2026", "Starting the speech service\u2026"},
        {&Labels::say_it_back_label, "Repetir en voz alta", "Say it back"},
        {&Labels::no_microphone_pulseaudio, "Sin micrófono: conecta uno y revisa los ajustes de sonido",
         "No microphone: connect one and check the sound settings"},
        {&Labels::no_microphone_winmm,
         "Sin micrófono: conecta uno y activa Configuración \u203A Privacidad y seguridad \u203A Micrófono \u203A "
         "Permitir que las aplicaciones de escritorio accedan al micrófono",
         "No microphone: connect one and turn on Settings \u203A Privacy & security \u203A Microphone \u203A "
         "Let desktop apps access your microphone"},
        {&Labels::starting_microphone, "Iniciando el micrófono\u2026", "Starting the microphone\u2026"},
        {&Labels::nothing_heard, "No se oy\u00F3 nada: revisa el micr\u00F3fono", "Nothing heard: check the microphone"},
        {&Labels::paused_while_typing, "En pausa mientras escribes", "Paused while you type"},
        {&Labels::say_it_back_keys, "V: grabar", "V: record"},
        {&Labels::practice_label, "Practicar", "Practice"},
        {&Labels::recognise_direction, "Español \u2192 inglés", "Spanish \u2192 English"},
        {&Labels::recall_direction, "Inglés \u2192 español", "English \u2192 Spanish"},
        {&Labels::practice_counts, "Para hoy: {} \u00B7 Nuevas: {} \u00B7 Aprendidas: {} de {}",
         "Due today: {} \u00B7 New: {} \u00B7 Learned: {} of {}"},
        {&Labels::progress_damaged, "El archivo de progreso estaba dañado; se guardó una copia como progress.json.bak",
         "Progress file was damaged; a copy was kept as progress.json.bak"},
        {&Labels::progress_not_saved, "Aún no se pudo guardar el progreso; se reintenta cada pocos segundos",
         "Progress could not be saved yet; trying again every few seconds"},
        {&Labels::show_answer, "Ver respuesta", "Show answer"},
        {&Labels::not_yet, "Todavía no", "Not yet"},
        {&Labels::know_it, "Lo sé", "Know it"},
        {&Labels::all_done, "Todo hecho por hoy.", "All done for today."},
        {&Labels::new_cards_done, "Hechas las {} tarjetas nuevas de hoy.", "Today's {} new cards are done."},
        {&Labels::more_new_cards, "10 tarjetas nuevas más", "10 more new cards"},
        {&Labels::next_later_today, "Próximas: hoy más tarde, {}.", "Next: later today, {}."},
        {&Labels::next_tomorrow, "Próximas: mañana, {}.", "Next: tomorrow, {}."},
        {&Labels::next_in_days, "Próximas: dentro de {} días, {}.", "Next: in {} days, {}."},
        {&Labels::one_card, "1 tarjeta", "1 card"},
        {&Labels::cards, "{} tarjetas", "{} cards"},
        {&Labels::practise_ahead, "Adelantar", "Practise ahead"},
        {&Labels::practice_keys, "Espacio: girar \u00B7 Arriba/Abajo: responder", "Space: turn \u00B7 Up/Down: answer"},
        {&Labels::type_answer_label, "Escribir la respuesta", "Type the answer"},
        {&Labels::type_the_spanish, "Escribe en español", "Type the Spanish"},
        {&Labels::typed_exact, "Exacto", "Exact"},
        {&Labels::typed_accents, "Bien, salvo los acentos", "Right but for the accents"},
        {&Labels::typed_letter_differs, "1 letra distinta", "1 letter differs"},
        {&Labels::typed_letters_differ, "{} letras distintas", "{} letters differ"},
        {&Labels::typed_other_card, "Eso es «{}»; esta tarjeta es «{}»", "That is '{}'; this card is '{}'"},
        {&Labels::interval_today, "hoy", "today"},
        {&Labels::interval_weeks, "{} sem", "{} w"},
        {&Labels::interval_months, "{} m", "{} mo"},
        {&Labels::interval_years, "{} a", "{} y"},
        {&Labels::add_card, "Añadir tarjeta", "Add card"},
        {&Labels::new_card_heading, "Nueva tarjeta", "New card"},
        {&Labels::edit_card_heading, "Editar tarjeta", "Edit card"},
        {&Labels::edit_card, "Editar", "Edit"},
        {&Labels::delete_card, "Eliminar", "Delete"},
        {&Labels::save_card, "Guardar", "Save"},
        {&Labels::cancel, "Cancelar", "Cancel"},
        {&Labels::spanish_field, "Español", "Spanish"},
        {&Labels::english_field, "Inglés", "English"},
        {&Labels::level_field, "Nivel", "Level"},
        {&Labels::example_spanish_hint, "Ejemplo en español", "Example in Spanish"},
        {&Labels::example_english_hint, "Su traducción", "Its English"},
        {&Labels::spanish_empty, "El campo Español está vacío", "The Spanish field is empty"},
        {&Labels::english_empty, "El campo Inglés está vacío", "The English field is empty"},
        {&Labels::example_half, "Al ejemplo {} le falta el español o el inglés", "Example {} needs both its Spanish and its English"},
        {&Labels::card_exists, "Esta tarjeta ya existe", "This card already exists"},
        {&Labels::show_existing_card, "Mostrarla", "Show it"},
        {&Labels::transcription_check, "Revisa la transcripción: el texto tiene letras que el español no usa", "Check the transcription: the text has letters Spanish spelling does not use"},
        {&Labels::discard_question, "¿Descartar lo escrito?", "Discard what you typed?"},
        {&Labels::discard, "Descartar", "Discard"},
        {&Labels::keep_editing, "Seguir editando", "Keep editing"},
        {&Labels::delete_question, "¿Eliminar esta tarjeta? Su nota y sus respuestas se conservan.", "Delete this card? Its note and answers are kept."},
        {&Labels::cards_damaged, "El archivo de tarjetas estaba dañado; se guardó una copia como cards.json.bak", "Cards file was damaged; a copy was kept as cards.json.bak"},
        {&Labels::cards_damaged_not_copied, "El archivo de tarjetas está dañado; se deja como está hasta que guardes una tarjeta", "Cards file is damaged; it is left as it is until you save a card"},
        {&Labels::progress_label, "Progreso", "Progress"},
        {&Labels::back, "Volver", "Back"},
        {&Labels::answers_today, "Hoy: {}", "Today: {}"},
        {&Labels::answers, "{} respuestas", "{} answers"},
        {&Labels::one_answer, "1 respuesta", "1 answer"},
        {&Labels::days_in_a_row, "{} días seguidos", "{} days in a row"},
        {&Labels::one_day_in_a_row, "1 día seguido", "1 day in a row"},
        {&Labels::calendar_heading, "Respuestas, últimas {} semanas", "Answers, last {} weeks"},
        {&Labels::learned_heading, "Tarjetas aprendidas", "Cards learned"},
        {&Labels::due_heading, "Tarjetas para los próximos {} días", "Cards due in the next {} days"},
        {&Labels::due_legend, "Para repasar", "Due"},
        {&Labels::new_legend, "Nuevas", "New"},
        {&Labels::today, "Hoy", "Today"},
        {&Labels::retention, "Retención, últimos {} días: {} % (objetivo: {} %)", "Retention, last {} days: {} % (aim: {} %)"},
        {&Labels::retention_none, "Retención, últimos {} días: aún sin respuestas", "Retention, last {} days: no answers yet"},
        {&Labels::typed_share, "Respuestas escritas, últimos {} días: {} % exactas, {} % bien salvo los acentos",
         "Typed answers, last {} days: {} % exact, {} % right but for the accents"},
        {&Labels::bands_heading, "Tarjetas por lo que dura su recuerdo", "Cards by how long they are remembered"},
        {&Labels::no_answers_yet, "Aún no hay respuestas", "No answers yet"},
    };
    // Every field of the record is in the table.
    static_assert(sizeof(Labels) == std::size(rows) * sizeof(std::string_view));
    // The size comparison above works because the record holds nothing but string_views: 119
    // fields take 119 times the size of one. A new field without a row breaks it, and once the row
    // is there this number has to become 120. Sizes show only how many rows there are, so each
    // field should be listed once; a field named twice would make up for one left out.
    static_assert(std::size(rows) == 119);
    // Both references are held at the same time, which needs two separate records. With a single
    // record refilled on each call, `spanish` would show English texts after the next line.
    const Labels& spanish = labels_for(UILanguage::Spanish);
    const Labels& english = labels_for(UILanguage::English);
    for (const auto& row : rows) {
        // Reads the row's field from each record. The row is not named on a failure, but the two
        // texts printed are enough to find it.
        EXPECT_EQ(spanish.*row.field, row.spanish);
        EXPECT_EQ(english.*row.field, row.english);
    }
}

// The hint grows from pieces of the same record in a fixed order: arrows and shuffle first, then
// reading aloud, recording and practice, joined by a middle dot with a space on each side. With
// everything on in Spanish that gives "Flechas: navegar · S: aleatorio", then "R: leer", "V:
// grabar" and the two practice keys. A feature that is off leaves neither its piece nor a dot
// behind.
TEST(Labels, KeyboardHintNamesTheKeysOfWhatIsOn) {
    const struct {
        UILanguage language;
        // {} means that no feature is on, and the hint is then just keyboard_hint. Fields left out
        // of the braces stay off, and those given have to follow the order in which KeysInUse
        // declares them, as C++ requires of designated initialisers.
        KeysInUse in_use;
        // The finished text, not the pieces, so a doubled, missing or trailing separator shows up
        // as a difference.
        std::string_view hint;
    } cases[] = {
        {UILanguage::English, {}, "Arrows: navigate \u00B7 S: shuffle"},
        {UILanguage::Spanish, {}, "Flechas: navegar \u00B7 S: aleatorio"},
        {UILanguage::English, {.read_aloud = true}, "Arrows: navigate \u00B7 S: shuffle \u00B7 R: read aloud"},
        {UILanguage::Spanish, {.read_aloud = true}, "Flechas: navegar \u00B7 S: aleatorio \u00B7 R: leer"},
        {UILanguage::English, {.practice = true},
         "Arrows: navigate \u00B7 S: shuffle \u00B7 Space: turn \u00B7 Up/Down: answer"},
        {UILanguage::Spanish, {.read_aloud = true, .practice = true},
         "Flechas: navegar \u00B7 S: aleatorio \u00B7 R: leer \u00B7 Espacio: girar \u00B7 Arriba/Abajo: responder"},
        {UILanguage::English, {.read_aloud = true, .say_it_back = true},
         "Arrows: navigate \u00B7 S: shuffle \u00B7 R: read aloud \u00B7 V: record"},
        {UILanguage::Spanish, {.read_aloud = true, .say_it_back = true, .practice = true},
         "Flechas: navegar \u00B7 S: aleatorio \u00B7 R: leer \u00B7 V: grabar \u00B7 Espacio: girar \u00B7 "
         "Arriba/Abajo: responder"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyboard_hint_text(labels_for(c.language), c.in_use), c.hint);
    }
}

// Asking twice gives the same address, so the records are not built anew on each call and a
// reference taken once still means the same record after later calls. Taking the address also ties
// labels_for to returning a reference: with a return by value these lines would not compile.
TEST(Labels, HandedOutByReferenceToOneConstantTable) {
    EXPECT_EQ(&labels_for(UILanguage::Spanish), &labels_for(UILanguage::Spanish));
    EXPECT_EQ(&labels_for(UILanguage::English), &labels_for(UILanguage::English));
    // Spanish and English are different objects, so asking for one language leaves a reference to
    // the other as it was.
    EXPECT_NE(&labels_for(UILanguage::Spanish), &labels_for(UILanguage::English));
}

// Lists the known category names with their English. Names close to each other stay separate
// entries with translations of their own: "Descripciones" gives "Descriptions" and "Descripción"
// gives "Description".
TEST(CategoryDisplayName, EveryRowOfTheTable) {
    const struct {
        // The name as it is stored, which is the key of the lookup, so its spelling counts and not
        // its correctness: "Transicion" is known without its accent. The rows stand in byte order,
        // where an accented letter comes after all plain ones; so "Días" follows "Discurso" and
        // "Éxito" is last. A new row goes in by the same order.
        std::string_view stored;
        std::string_view english;
    } rows[] = {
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
    };
    // Counts only the rows here, so a row lost from this table is noticed. A category added to the
    // lookup alone is not seen by it: the row and this number have to be added by hand.
    static_assert(std::size(rows) == 88);
    for (const auto& row : rows) {
        // "Slang" has the same text on both sides, so its row would pass even for an unknown name;
        // for the other rows a name missing from the lookup shows up as Spanish text in place of
        // the English.
        EXPECT_EQ(category_display_name(row.stored), row.english) << row.stored;
    }
}

// A name without a translation is shown as it is, with no error and no empty text, so a category
// the lookup has never heard of still has a readable name.
TEST(CategoryDisplayName, UnknownNamesComeBackUnchanged) {
    // Near misses of known names, which show that nothing is trimmed, folded to one case or
    // stripped of accents: "Transición" is unknown although "Transicion" is in the table. The
    // others fall at the edges of the byte order: the empty text before the first row, "Zzz"
    // between "Vivienda" and "Éxito", "Éxitos" and "Ñandú" after the last.
    for (std::string_view name :
         {"Transición", "saludos", "Saludos ", "SALUDOS", "Zzz", "Éxitos", "Ñandú", ""}) {
        EXPECT_EQ(category_display_name(name), name);
    }
}

// In Spanish an entry is the stored name and its count. In English the stored name stays in front
// and the translation follows after a middle dot, so ("Saludos", 18) becomes "Saludos · Greetings
// (18)". The Spanish form does not use the lookup's result at all.
TEST(CategoryEntryText, BothLanguages) {
    const struct {
        // The stored name and the number shown in brackets. The number is written as plain digits
        // with no separator for thousands in either language, which the case of 1234567 fixes.
        CategoryCount category;
        std::string_view spanish;
        std::string_view english;
    } cases[] = {
        {{"Saludos", 18}, "Saludos (18)", "Saludos \u00B7 Greetings (18)"},
        {{"Transicion", 2}, "Transicion (2)", "Transicion \u00B7 Transition (2)"},
        {{"Transición", 2}, "Transición (2)", "Transición \u00B7 Transición (2)"},
        {{"Slang", 1}, "Slang (1)", "Slang \u00B7 Slang (1)"},
        {{"Éxito", 1234567}, "Éxito (1234567)", "Éxito \u00B7 Success (1234567)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(category_entry_text(c.category, UILanguage::Spanish), c.spanish);
        // The translation is added even when it repeats the name: "Slang" because its English is
        // the same, "Transición" because it is unknown and comes back unchanged. Leaving out the
        // repeated half would break both cases.
        EXPECT_EQ(category_entry_text(c.category, UILanguage::English), c.english);
    }
}

}  // namespace
}  // namespace tavorin
