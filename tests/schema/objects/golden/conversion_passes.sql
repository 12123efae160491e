CREATE CONVERSION public.fresh FOR 'LATIN1' TO 'UTF8' FROM public.f;
DROP CONVERSION public.changed;
CREATE CONVERSION public.changed FOR 'LATIN1' TO 'UTF8' FROM public.g;
DROP CONVERSION public.stale;
