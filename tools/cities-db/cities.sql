-- The cities the demo and the tests offer: invented places and invented location codes. Countries are listed
-- out of alphabetical order on purpose; one country has only cities that begin with B and D; names carry
-- accents, apostrophes and double quotes; one id lies above 2^31 and shares its low 32 bits with another row.
CREATE TABLE cities (id INTEGER PRIMARY KEY, cityName TEXT, state TEXT, country TEXT, accuweatherCode TEXT);
CREATE TABLE countries (id INTEGER PRIMARY KEY, country TEXT);
-- The city searches of a country read only that country's rows.
CREATE INDEX cities_by_country ON cities(country);

INSERT INTO countries VALUES (100, 'Norvale');
INSERT INTO countries VALUES (101, 'Aldoria');
INSERT INTO countries VALUES (102, 'Zandar');
INSERT INTO countries VALUES (103, 'Émeraude');
INSERT INTO countries VALUES (104, 'Dalmoria');
INSERT INTO countries VALUES (105, 'Ferrant');
INSERT INTO countries VALUES (106, 'Kestria');
INSERT INTO countries VALUES (107, 'O''Rell Isles');

INSERT INTO cities VALUES (1, 'Aberlin', 'Upper Vale', 'Aldoria', 'PV-AL-001');
INSERT INTO cities VALUES (2, 'Ávila Nueva', 'Lowmarch', 'Aldoria', 'PV-AL-002');
INSERT INTO cities VALUES (3, 'Corvel', 'Upper Vale', 'Aldoria', 'PV-AL-003');
INSERT INTO cities VALUES (4, 'Marén', 'Lowmarch', 'Aldoria', 'PV-AL-004');
INSERT INTO cities VALUES (5, 'Bastide', 'Lowmarch', 'Aldoria', 'PV-AL-005');
INSERT INTO cities VALUES (6, 'Zélie', 'Upper Vale', 'Aldoria', 'PV-AL-006');

INSERT INTO cities VALUES (10, 'Dunmere', '', 'Dalmoria', 'PV-DA-010');
INSERT INTO cities VALUES (11, 'Dellow', '', 'Dalmoria', 'PV-DA-011');
INSERT INTO cities VALUES (12, 'Brosk', '', 'Dalmoria', 'PV-DA-012');
INSERT INTO cities VALUES (13, 'Bralin', '', 'Dalmoria', 'PV-DA-013');

INSERT INTO cities VALUES (20, 'Saint-Étienne-sur-Mer', 'Côte', 'Émeraude', 'PV-EM-020');
INSERT INTO cities VALUES (21, 'Lézardrieux', 'Côte', 'Émeraude', 'PV-EM-021');
INSERT INTO cities VALUES (22, 'Ère', 'Plaine', 'Émeraude', 'PV-EM-022');
INSERT INTO cities VALUES (23, 'Le "Grand" Pré', 'Plaine', 'Émeraude', 'PV-EM-023');
INSERT INTO cities VALUES (24, 'Orléans-le-Vieux', 'Plaine', 'Émeraude', 'PV-EM-024');
INSERT INTO cities VALUES (25, 'Étang', 'Côte', 'Émeraude', 'PV-EM-025');

INSERT INTO cities VALUES (30, 'Faro Alto', 'East', 'Ferrant', 'PV-FE-030');
INSERT INTO cities VALUES (31, 'Fèrmo', 'East', 'Ferrant', 'PV-FE-031');
INSERT INTO cities VALUES (32, 'Gallow', 'West', 'Ferrant', 'PV-FE-032');
INSERT INTO cities VALUES (33, 'Hadley', 'West', 'Ferrant', 'PV-FE-033');
INSERT INTO cities VALUES (34, 'Ferris', 'West', 'Ferrant', 'PV-FE-034');

INSERT INTO cities VALUES (40, 'Kessel', 'Rim', 'Kestria', 'PV-KE-040');
INSERT INTO cities VALUES (41, 'Kirn', 'Rim', 'Kestria', 'PV-KE-041');
INSERT INTO cities VALUES (42, 'Łodzin', 'Core', 'Kestria', 'PV-KE-042');
INSERT INTO cities VALUES (43, 'Kéla', 'Core', 'Kestria', 'PV-KE-043');

INSERT INTO cities VALUES (50, 'Narvik-on-Tay', 'Fjordland', 'Norvale', 'PV-NO-050');
INSERT INTO cities VALUES (51, 'O''Neill''s Crossing', 'Fjordland', 'Norvale', 'PV-NO-051');
INSERT INTO cities VALUES (52, 'Nøre', 'Highland', 'Norvale', 'PV-NO-052');
INSERT INTO cities VALUES (53, 'Nyland', 'Highland', 'Norvale', 'PV-NO-053');

INSERT INTO cities VALUES (60, 'Port O''Rell', '', 'O''Rell Isles', 'PV-OR-060');
INSERT INTO cities VALUES (61, 'Saint Ann''s', '', 'O''Rell Isles', 'PV-OR-061');

INSERT INTO cities VALUES (70, 'Zeno', 'North', 'Zandar', 'PV-ZA-070');
INSERT INTO cities VALUES (71, 'Zürnau', 'North', 'Zandar', 'PV-ZA-071');
INSERT INTO cities VALUES (72, 'Yarrow', 'South', 'Zandar', 'PV-ZA-072');
-- 4294967300 = 2^32 + 4: its low 32 bits are the id of Marén.
INSERT INTO cities VALUES (4294967300, 'Zenith Heights', 'South', 'Zandar', 'PV-ZA-999');
