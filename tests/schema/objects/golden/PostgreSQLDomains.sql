/* Create Domains... */
CREATE TYPE public.money2(
INPUT = money2_in,
OUTPUT = money2_out,
INTERNALLENGTH = 8,
PASSEDBYVALUE,
ALIGNMENT = int4,
STORAGE = plain);
CREATE DOMAIN public.positive integer CHECK (VALUE > 0);
/* Drop domains... */
DROP DOMAIN public."Old_Domain";
DROP TYPE public.old_type;
